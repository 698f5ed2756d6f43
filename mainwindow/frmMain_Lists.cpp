// The four lists, the planned totals with their alarms, and the list commands.
#include "frmMain.h"

namespace brivna {

void frmMain::OdswiezMain() {}
void frmMain::OdswiezMainZaplanowane() {}
void frmMain::OdswiezMainWewnetrzne() {}
void frmMain::OdswiezMainWewnetrzneZaplanowane() {}
void frmMain::MainShowScheduledTotals() {}
void frmMain::lvwTransakcje_DblClick() {}
void frmMain::lvwZaplanowane_DblClick() {}
void frmMain::lvwWewnetrzne_DblClick() {}
void frmMain::lvwWewnetrzneZaplanowane_DblClick() {}
void frmMain::lvwTransakcje_KeyDown(int, int) {}
void frmMain::lvwZaplanowane_KeyDown(int, int) {}
void frmMain::lvwWewnetrzne_KeyDown(int, int) {}
void frmMain::lvwWewnetrzneZaplanowane_KeyDown(int, int) {}
void frmMain::lvwTransakcje_MouseDown(int, int, int, int) {}
void frmMain::lvwZaplanowane_MouseDown(int, int, int, int) {}
void frmMain::lvwWewnetrzne_MouseDown(int, int, int, int) {}
void frmMain::lvwWewnetrzneZaplanowane_MouseDown(int, int, int, int) {}
void frmMain::mnuNiewidTransakcjeOpcje_Click(int) {}
void frmMain::mnuNiewidWewnetrzneOpcje_Click(int) {}
void frmMain::tmrBugTransakcje_Timer() {}
void frmMain::tmrBugWewnetrzne_Timer() {}
void frmMain::picWiecej_Click(int) {}
void frmMain::lblTransakcje_Click() {}
void frmMain::lblZaplanowane_Click() {}
void frmMain::lblWewnetrzne_Click() {}
void frmMain::lblWewnetrzneZaplanowane_Click() {}
void frmMain::picZaplanowane_Click(int) {}
void frmMain::lblLupka_Click(int) {}
void frmMain::lblStanObrotow_Click(int) {}
void frmMain::lblStanKont_Click(int) {}
void frmMain::MainBrowseTransactions() {}
void frmMain::MainBrowseTransfers() {}
void frmMain::MainDeleteTransaction() {}
void frmMain::MainDeleteScheduled() {}
void frmMain::MainDeleteTransfer() {}
void frmMain::MainDeleteScheduledTransfer() {}

}  // namespace brivna
