/*
 * Holds one shared string for each window, so that code which registers a window and code which
 * opens it can use the same key instead of spelling it twice. The constants are inline, so every
 * source file that includes the header shares one object per name. They are built during static
 * initialisation, and a global defined below the include in a source file is initialised after
 * them and can use them. All() gathers the same constants into a list. That list is written by
 * hand, so a new window needs two additions here: its constant and its entry in All().
 */
#pragma once
// The names of the program's windows, under which the form registry knows them.
// Every window is named here once; each folder registers its own in its
// <Folder>Forms.cpp, and a window not built yet stays unregistered (ShowModal
// then says it is not available).

#include <QString>
#include <QStringList>

namespace brivna::FormNames {

// The core's own windows
inline const QString frmMsgBox = QStringLiteral("frmMsgBox");
// The identifier and the quoted text are typed separately, and the compiler does not compare them.
// A misspelt identifier stops the build, but a misspelt text compiles and becomes the key. Keep
// the two identical.
inline const QString frmHaslo = QStringLiteral("frmHaslo");
inline const QString frmStart = QStringLiteral("frmStart");
inline const QString frmKalkulator = QStringLiteral("frmKalkulator");
// This text begins with the whole of frmKalkulator, so a key must be compared in full: a
// startsWith test for the shorter name would accept both windows.
inline const QString frmKalkulatorCaly = QStringLiteral("frmKalkulatorCaly");
inline const QString frmZakresDat = QStringLiteral("frmZakresDat");
inline const QString frmZmianaDaty = QStringLiteral("frmZmianaDaty");

// Main window and calendar
inline const QString frmMain = QStringLiteral("frmMain");
// QStringLiteral lays the characters out at compile time, so creating the constant or copying it
// into a list allocates no memory for the text.
inline const QString frmKalendarz = QStringLiteral("frmKalendarz");

// Accounts and counterparties
inline const QString frmPrzegladKont = QStringLiteral("frmPrzegladKont");
inline const QString frmEdycjaKonta = QStringLiteral("frmEdycjaKonta");
inline const QString frmPrzegladKontrahentow = QStringLiteral("frmPrzegladKontrahentow");
inline const QString frmEdycjaKontrahenta = QStringLiteral("frmEdycjaKontrahenta");

// Categories, limits and savings
inline const QString frmPrzegladKategorii = QStringLiteral("frmPrzegladKategorii");
inline const QString frmEdycjaKategorii = QStringLiteral("frmEdycjaKategorii");
inline const QString frmLimitDlaKategorii = QStringLiteral("frmLimitDlaKategorii");
inline const QString frmKategorieOszczednosci = QStringLiteral("frmKategorieOszczednosci");

// Entries, lists, receipts and templates
inline const QString frmEdycjaTransakcji = QStringLiteral("frmEdycjaTransakcji");
// The ending differs from that of frmPrzegladTransakcjiWewnetrznych, so one window's name can't be
// made from another's by adding a fixed suffix. Use the constant itself.
inline const QString frmEdycjaTransakcjiWewnetrznej = QStringLiteral("frmEdycjaTransakcjiWewnetrznej");
inline const QString frmPrzegladTransakcji = QStringLiteral("frmPrzegladTransakcji");
inline const QString frmPrzegladTransakcjiWewnetrznych = QStringLiteral("frmPrzegladTransakcjiWewnetrznych");
inline const QString frmParagon = QStringLiteral("frmParagon");
inline const QString frmSzablonyZewnetrzne = QStringLiteral("frmSzablonyZewnetrzne");
inline const QString frmEdycjaSzablonuZewnetrznego = QStringLiteral("frmEdycjaSzablonuZewnetrznego");
inline const QString frmSzablonyWewnetrzne = QStringLiteral("frmSzablonyWewnetrzne");
inline const QString frmEdycjaSzablonuWewnetrznego = QStringLiteral("frmEdycjaSzablonuWewnetrznego");
inline const QString frmOkresowe = QStringLiteral("frmOkresowe");
inline const QString frmEdycjaOkresowych = QStringLiteral("frmEdycjaOkresowych");

// Reports
inline const QString frmRaport = QStringLiteral("frmRaport");
// Here too the shorter name, frmRaport, is a prefix: it begins each of the nine names that follow
// in this group.
inline const QString frmRaportKontaWCzasie = QStringLiteral("frmRaportKontaWCzasie");
inline const QString frmRaportTransakcji = QStringLiteral("frmRaportTransakcji");
inline const QString frmRaportTransakcjiWewnetrznych = QStringLiteral("frmRaportTransakcjiWewnetrznych");
inline const QString frmRaportKategorii = QStringLiteral("frmRaportKategorii");
// Not frmRaportKategorii with WCzasie added: the stem ends in "ie" here and in "ii" there, whereas
// frmRaportKontrahentaWCzasie does extend frmRaportKontrahenta unchanged.
inline const QString frmRaportKategorieWCzasie = QStringLiteral("frmRaportKategorieWCzasie");
inline const QString frmRaportKontrahenta = QStringLiteral("frmRaportKontrahenta");
inline const QString frmRaportKontrahentaWCzasie = QStringLiteral("frmRaportKontrahentaWCzasie");
inline const QString frmRaportOszczednosciKategorie = QStringLiteral("frmRaportOszczednosciKategorie");
inline const QString frmRaportSumaryczny = QStringLiteral("frmRaportSumaryczny");

// Bank transfer orders
inline const QString frmEdycjaPrzelewu = QStringLiteral("frmEdycjaPrzelewu");
inline const QString frmWydrukPrzelewu = QStringLiteral("frmWydrukPrzelewu");

// Settings, colours, wizard and about
inline const QString frmUstawienia = QStringLiteral("frmUstawienia");
inline const QString frmKolory = QStringLiteral("frmKolory");
inline const QString frmKonfiguracja = QStringLiteral("frmKonfiguracja");
inline const QString frmOProgramie = QStringLiteral("frmOProgramie");
inline const QString frmKreatorPomoc = QStringLiteral("frmKreatorPomoc");
inline const QString frmKreatorWitamy = QStringLiteral("frmKreatorWitamy");
inline const QString frmKreatorKategorie = QStringLiteral("frmKreatorKategorie");
inline const QString frmKreatorKonta = QStringLiteral("frmKreatorKonta");
inline const QString frmKreatorKontrahenci = QStringLiteral("frmKreatorKontrahenci");
// Differs from frmKolory in the middle, not at the end; the two are separate keys and each needs
// its own registration.
inline const QString frmKreatorKolory = QStringLiteral("frmKreatorKolory");

// Online questions
inline const QString frmUstawieniaInternetowe = QStringLiteral("frmUstawieniaInternetowe");
inline const QString frmZadajPytanie = QStringLiteral("frmZadajPytanie");
inline const QString frmZadajPytanieEdycja = QStringLiteral("frmZadajPytanieEdycja");

// Every name above, for the tests that check each is registered.
inline QStringList All()
{
    // Builds a new list on each call, in the order of the declarations, so a caller may sort or
    // change its copy without affecting others. It now holds 53 entries, one per constant. Nothing
    // ties the two together: a constant left out here still compiles, and a check that walks this
    // list would pass without looking at that window. Call it once the program's static
    // initialisation is done, or from a source file that includes this header.
    return {frmMsgBox,
            frmHaslo,
            frmStart,
            frmKalkulator,
            frmKalkulatorCaly,
            frmZakresDat,
            frmZmianaDaty,
            frmMain,
            frmKalendarz,
            frmPrzegladKont,
            frmEdycjaKonta,
            frmPrzegladKontrahentow,
            frmEdycjaKontrahenta,
            frmPrzegladKategorii,
            frmEdycjaKategorii,
            frmLimitDlaKategorii,
            frmKategorieOszczednosci,
            frmEdycjaTransakcji,
            frmEdycjaTransakcjiWewnetrznej,
            frmPrzegladTransakcji,
            frmPrzegladTransakcjiWewnetrznych,
            frmParagon,
            frmSzablonyZewnetrzne,
            frmEdycjaSzablonuZewnetrznego,
            frmSzablonyWewnetrzne,
            frmEdycjaSzablonuWewnetrznego,
            frmOkresowe,
            frmEdycjaOkresowych,
            frmRaport,
            frmRaportKontaWCzasie,
            frmRaportTransakcji,
            frmRaportTransakcjiWewnetrznych,
            frmRaportKategorii,
            frmRaportKategorieWCzasie,
            frmRaportKontrahenta,
            frmRaportKontrahentaWCzasie,
            frmRaportOszczednosciKategorie,
            frmRaportSumaryczny,
            frmEdycjaPrzelewu,
            frmWydrukPrzelewu,
            frmUstawienia,
            frmKolory,
            frmKonfiguracja,
            frmOProgramie,
            frmKreatorPomoc,
            frmKreatorWitamy,
            frmKreatorKategorie,
            frmKreatorKonta,
            frmKreatorKontrahenci,
            frmKreatorKolory,
            frmUstawieniaInternetowe,
            frmZadajPytanie,
            frmZadajPytanieEdycja};
}

}  // namespace brivna::FormNames
