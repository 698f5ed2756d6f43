// The menu entries and the command bar.
#include "frmMain.h"

namespace brivna {

void frmMain::mnuPrzychod_Click() {}
void frmMain::mnuWydatek_Click() {}
void frmMain::mnuTransakcjaWewnetrzna_Click() {}
void frmMain::mnuPrzychodZaplanowany_Click() {}
void frmMain::mnuWydatekZaplanowany_Click() {}
void frmMain::mnuTransakcjaWewnetrznaZaplanowana_Click() {}
void frmMain::mnuKalendarz_Click() {}
void frmMain::mnuSzablonyPrzychody_Click() {}
void frmMain::mnuSzablonyWydatki_Click() {}
void frmMain::mnuSzablonyWewnetrzne_Click() {}
void frmMain::mnuKategoriePrzychodow_Click() {}
void frmMain::mnuKategorieWydatkow_Click() {}
void frmMain::mnuKonta_Click() {}
void frmMain::mnuKontrahent_Click() {}
void frmMain::mnuSymulacjaOszczednosciKategorii_Click() {}
void frmMain::mnuPrzelew_Click() {}
void frmMain::mnuTransakcjeBiezacy_Click(int) {}
void frmMain::mnuTransferyBiezacy_Click(int) {}
void frmMain::mnuKontaBiezace_Click() {}
void frmMain::mnuWydrukKontWCzasie_Click() {}
void frmMain::mnuKategoriePrzychodowBiezace_Click() {}
void frmMain::mnuKategoriePrzychodowWCzasie_Click() {}
void frmMain::mnuKategorieWydatkowBiezace_Click() {}
void frmMain::mnuKategorieWydatkowWCzasie_Click() {}
void frmMain::mnuKontrahenciBiezace_Click() {}
void frmMain::mnuKontrahenciWCzasie_Click() {}
void frmMain::mnuUstawieniaUzytkownika_Click() {}
void frmMain::mnuUstawieniaKolorow_Click() {}
void frmMain::mnuKonfiguracja_Click() {}
void frmMain::mnuZmianaDaty_Click() {}
void frmMain::mnuPomoc_Click() {}
void frmMain::mnuPomocPodstawowa_Click() {}
void frmMain::mnuUstawieniaInternetowe_Click() {}
void frmMain::mnuZadajPytanie_Click() {}
void frmMain::mnuOProgramie_Click() {}
void frmMain::mnuKoniecPracy_Click() {}
void frmMain::cmdMenu_Click(int) {}
void frmMain::MainNewIncome() {}
void frmMain::MainNewExpense() {}
void frmMain::MainNewReceipt() {}
void frmMain::MainNewTransfer() {}
void frmMain::MainOpenIncomeCategories() {}
void frmMain::MainOpenExpenseCategories() {}
void frmMain::MainOpenAccounts() {}
void frmMain::MainOpenCounterparties() {}
void frmMain::MainOpenSettings() {}
void frmMain::MainOpenColours() {}
void frmMain::setChildWindowPosition() {}
void frmMain::restripeLists() {}
void frmMain::showListReport(int, bool) {}
void frmMain::openHelp() {}
void frmMain::openWebPage() {}

}  // namespace brivna
