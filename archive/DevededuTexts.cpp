/*
 * Holds the sentences the archive program shows, as two filled sets of texts, one Polish and one
 * English, and finds the words for a table or a count. polish() and english() each fill a whole
 * set, withTips() adds the button tips to both, and DevededuTextsFor() builds the two sets once
 * and hands out a reference to one of them. The lookups take such a set: a table's name is
 * searched for in two name lists and then among the kept totals, and ForCount() picks the
 * grammatical form of a counted text. They return references into the set they were given, so that
 * set has to outlive what they return.
 */
#include "archive/DevededuTexts.h"

#include "core/data/AccountTotals.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace brivna {

namespace {

// A text that says every count alike.
CountedText alike(const QString& text) { return {text, text}; }

// Fills the Polish set field by field. The markers %1 to %5 are filled by their number, so a
// translation may move them within a sentence, but each number has to mean the same in english().
// A field forgotten here still compiles and stays an empty text.
DevededuTexts polish()
{
    DevededuTexts t;
    t.caption = QStringLiteral("Devededu");
    t.product = QStringLiteral("Brivna");
    // In a Qt button the & makes the next letter its access key and is not itself shown. Messages
    // that quote a button leave the & out.
    t.archiveButton = QStringLiteral("&Archiwuj bazę");
    // restoreArchive quotes this label word for word: the two have to change together, or the
    // message names a button the user cannot find.
    t.restoreButton = QStringLiteral("&Odtwórz z devededu");
    t.compactButton = QStringLiteral("&Kompaktuj");
    // repairFirst quotes this label, so a new wording here needs the same one there.
    t.repairButton = QStringLiteral("&Napraw");
    t.closeButton = QStringLiteral("&Zamknij");
    t.archiveDescription =
        QStringLiteral("Opcja umożliwia zarchiwowanie aktualnej bazy danych na dyskietkę lub inny nośnik");
    t.restoreDescription =
        QStringLiteral("Opcja umożliwia odtwarzenie zarchiwowanej bazy danych z dyskietki lub dysku");
    // The pieces of a long text are joined with nothing between them. Each piece that does not end
    // the text therefore carries the space before the next word; without it two words would run
    // together.
    t.compactDescription = QStringLiteral(
        "Opcja umożliwia uporządkowanie bazy danych, Baza danych po defragmentacji jest zwykle mniejsza i często "
        "działa szybciej, zatem zaleca się przeprowadzanie tego procesu jeden raz w miesiącu (średnio co 200 "
        "transakcji)");
    t.repairDescription = QStringLiteral(
        "Opcja umożliwia naprawienie bazy danych uszkodzonej przy nieoczekiwanym przerwaniu działania sprzętu");
    // A wait text without a number or a step: the step in hand has its own words, in the texts
    // that begin with "step" further down.
    t.pleaseWait = QStringLiteral("Proszę czekać ...");
    t.compactDone = QStringLiteral("Kompaktowanie bazy danych zakończone");
    t.repairDone = QStringLiteral("Naprawianie bazy danych zakończone");
    t.repairFailed = QStringLiteral("Naprawa bazy danych nie powiodła się!");
    // Ends in a colon and a space, so the number can follow directly.
    t.errorNumber = QStringLiteral("Wystąpił błąd numer: ");
    // The first of two questions about restoring. This one asks for consent to losing the current
    // data, the second one whether the archive is to replace it.
    t.restoreFirstQuestion = QStringLiteral(
        "Po wykonaniu tej czynności bieżąca baza danych zostanie wykasowana. Czy zgadzasz się na utratę danych ?");
    t.restoreFirstTitle = QStringLiteral("Odtwarzanie bazy");
    t.restoreSecondQuestion = QStringLiteral("Czy chcesz zastąpić bieżącą bazę danych starą bazą z devededu ?");
    // Each question has a title of its own. The two read alike in Polish but differ by a full stop
    // in English, so one field could not serve both sets.
    t.restoreSecondTitle = QStringLiteral("Odtwarzanie bazy");
    // The words of a file dialog's filter, without the pattern. Qt takes what stands in
    // parentheses in a filter as its patterns, so parentheses added here could be read as one.
    t.fileFilter = QStringLiteral("Plik finansowy dla Brivna");
    t.restoreDone = QStringLiteral("Baza została z powodzeniem odtworzona z devededu");
    // Part of a file name, not of a sentence: it may hold only characters a file name can hold.
    // The closing underscore parts it from the day, which DefaultArchiveName() puts after it.
    t.archivePrefix = QStringLiteral("devededu_brivna_");
    t.archiveDone = QStringLiteral("Baza została z powodzeniem zarchiwowana");
    // The first of five texts for a data file that is in use, one for each kind of program that
    // may hold its lock. They differ in what the user can do: close the program, or wait until it
    // has finished.
    t.mainProgramRunning = QStringLiteral("Program devededu wymaga aby wyłączony był program Brivna");
    // Asks the user to wait rather than to close something, as a reminder run or a start ends
    // without the user's help.
    t.reminderRunning = QStringLiteral(
        "Program Brivna przygotowuje właśnie przypomnienia albo się uruchamia. Poczekaj chwilę i spróbuj ponownie.");
    t.archiveProgramRunning =
        QStringLiteral("Inny program devededu pracuje na bazie danych. Zamknij go i spróbuj ponownie.");
    t.uninstallerRunning = QStringLiteral("Deinstalator Plondra pracuje na bazie danych. Poczekaj, aż skończy.");
    // For a holder that is none of the four above. The text says the program is named in the lock
    // file "below", so the lock file has to be named after it.
    t.otherProgramRunning = QStringLiteral(
        "Bazę danych zajmuje inny program, nazwany w pliku blokady poniżej. Zamknij go i spróbuj ponownie.");
    // Says nothing about the data file being unchanged, unlike the texts for a failed restore or
    // compacting: archiving only reads that file.
    t.archiveFailed = QStringLiteral("Archiwizacja bazy danych nie powiodła się.");
    // For a chosen file that was refused, where restoreFailed is for work that broke down. Both
    // promise that the current data base is unchanged, so neither fits once the data file has been
    // replaced.
    t.restoreRefused = QStringLiteral(
        "Baza danych nie została odtworzona z wybranego pliku. Bieżąca baza danych pozostała bez zmian.");
    t.restoreFailed =
        QStringLiteral("Odtwarzanie bazy danych nie powiodło się. Bieżąca baza danych pozostała bez zmian.");
    // Ends in a colon and a space for the path of the kept file. previousMayGo speaks of "this
    // file" and makes sense only after that path.
    t.previousKeptAs = QStringLiteral("Poprzednia baza danych została zachowana jako: ");
    t.previousMayGo = QStringLiteral("Gdy odtworzone dane okażą się poprawne, możesz ten plik usunąć.");
    // Promises an unchanged data base. That holds because the compacted file is written under a
    // temporary name and takes the data file's place only when it is complete.
    t.compactFailed = QStringLiteral("Kompaktowanie bazy danych nie powiodło się. Baza danych pozostała bez zmian.");
    t.indexesRebuilt = QStringLiteral("Indeksy bazy danych zostały odbudowane.");
    // A heading: the damaged places follow it, named by the table words and by freePages,
    // otherParts and the two texts for a file cut short.
    t.damageFound = QStringLiteral("Uszkodzenia znaleziono w:");
    // Closes a list that was shortened; %1 is the number of lines left out, not of all lines. With
    // 25 lines of which 20 are shown it reads "... i 5 więcej".
    t.moreLines = QStringLiteral("... i %1 więcej");
    // The three forms are for one, few and many, as ForCount() picks them: 1 pozycja, 3 pozycje, 5
    // pozycji. The participle after the noun changes too, so the whole sentence is given three
    // times and not just the noun.
    t.moreInLog = {QStringLiteral("... i jeszcze %1 pozycja, wymieniona w dzienniku naprawy"),
                   QStringLiteral("... i jeszcze %1 pozycje, wymienione w dzienniku naprawy"),
                   QStringLiteral("... i jeszcze %1 pozycji, wymienionych w dzienniku naprawy")};
    t.rowsRecovered = QStringLiteral("Odzyskane wiersze:");
    // %1 is the table in the user's words and %2 the number of rows saved. The number stands after
    // the verb without a noun, so one form serves every count.
    t.rowsSaved = QStringLiteral("%1: zapisano %2");
    // The texts for lost rows are tails of the rowsSaved line: they begin with a comma and a small
    // letter and cannot stand alone. For 120 rows saved and 3 lost the line reads "transakcje:
    // zapisano 120, nie dało się zachować 3".
    t.rowsLost = QStringLiteral(", nie dało się zachować %1");
    // For a loss of which only the lower bound is known; the words "at least" keep the number from
    // being taken for the whole loss.
    t.rowsLostAtLeast = QStringLiteral(", nie dało się zachować co najmniej %1");
    // %1 is the lower bound and %2 the upper one. Exchanged markers would still give a sentence,
    // but a wrong one.
    t.rowsLostBetween = QStringLiteral(", nie dało się zachować od %1 do %2");
    // Takes no number. An unknown loss has to be said in words, as a 0 would read as nothing lost.
    t.rowsLostUnknown = QStringLiteral(", nie wiadomo, ilu nie dało się zachować");
    // The endings of a repair differ in what they admit: a certain loss here, a loss that cannot
    // be ruled out in repairDoneMaybeWithLoss, and rows to look at in repairDoneToCheck.
    t.repairDoneWithLoss =
        QStringLiteral("Naprawianie bazy danych zakończone, ale nie wszystkie wiersze dało się zachować.");
    // The count comes after a colon, so the noun needs no form for it. %1 can take a bare number
    // or one of the next two texts: "Wiersze niezachowane: co najmniej 5".
    t.rowsNotSaved = QStringLiteral("Wiersze niezachowane: %1");
    t.notSavedAtLeast = QStringLiteral("co najmniej %1");
    t.notSavedUnknown = QStringLiteral("nie wiadomo ile");
    // The table exists again but is empty. The text says so, as an empty table alone would look
    // like one that never held a row.
    t.tableNotFound =
        QStringLiteral("%1: nie znaleziono jej stron; utworzono ją pustą, a to, co w niej było, zostało utracone");
    t.repairDoneMaybeWithLoss =
        QStringLiteral("Naprawianie bazy danych zakończone, ale nie wiadomo, czy wszystkie wiersze dało się zachować.");
    t.repairDoneToCheck = QStringLiteral("Naprawianie bazy danych zakończone, ale niektóre wiersze trzeba sprawdzić.");
    // The part in parentheses refers to the list of doubtful rows, so this heading and that list
    // belong to the same report.
    t.keptTotalsDiffer = QStringLiteral(
        "Sumy zapisane w uszkodzonej bazie danych różnią się od sum zachowanych wierszy "
        "(odbudowane wiersze, których dotyczą, wypisano jako wątpliwe):");
    // %1 is whose total it is and %2 the month; %3 is what the damaged file kept, %4 what the
    // saved rows give and %5 the difference. The two leading spaces set the line in beneath its
    // heading.
    t.totalsDifference = QStringLiteral("  %1, %2: zapisano %3, po naprawie %4, różnica %5");
    // A tail for the line above, for where the number of entries differs too. It has its own %1
    // and %2, so it has to be filled before it is joined to a text that still holds markers.
    t.entriesDiffer = QStringLiteral(", transakcji: zapisano %1, po naprawie %2");
    // Stands in the month's place where a total covers the whole time.
    t.allMonths = QStringLiteral("wszystkie miesiące");
    // For an account of which only the number is known; accountNamed adds the name. The number
    // stays in both, since two accounts may bear the same name.
    t.accountNumbered = QStringLiteral("konto %1");
    t.accountNamed = QStringLiteral("konto %1 „%2”");
    // Concerns rows the indexes contradict. The next heading is wider: there, anything the damaged
    // file still holds may speak against the row.
    t.doubtfulRows = QStringLiteral(
        "Wiersze zachowane tak, jak je odczytano, choć indeksy bazy danych podają dla nich co innego (sprawdź je):");
    t.contradictedRows = QStringLiteral(
        "Wiersze zachowane tak, jak je odczytano, choć to, co uszkodzona baza jeszcze przechowuje, mówi inaczej "
        "(każdy wymieniono w dzienniku z tym, co mówi baza; sprawdź je):");
    // The colon keeps the inserted words in their basic form. After a Polish negation they would
    // otherwise need another case, which a text filled in from a marker cannot take.
    t.witnessHoldsNo = QStringLiteral("uszkodzona baza nie ma: %1");
    // %1 is whose totals they are and %2 the month, set after a colon for the same reason of
    // grammar as in the text above.
    t.witnessCountsNone = QStringLiteral("sumy przechowywane w uszkodzonej bazie nie liczą żadnej transakcji: %1, %2");
    // The damaged file's totals count one entry fewer than the saved rows, and the gap is this
    // row's own amount. With 9 entries kept and 10 saved, the tenth is the suspect.
    t.witnessOneTooMany = QStringLiteral(
        "sumy przechowywane w uszkodzonej bazie (%1, %2) liczą o jedną transakcję mniej, o kwocie tego wiersza");
    // A weaker ground than the text above: the totals differ, but not by exactly this row. What
    // makes the row suspect is that its page was damaged.
    t.witnessFromDamagedPage = QStringLiteral(
        "sumy przechowywane w uszkodzonej bazie (%1, %2) nie zgadzają się, a ten wiersz pochodzi z uszkodzonej strony");
    t.keptGroupsDiffer = QStringLiteral(
        "Sumy kategorii i kontrahentów w miesiącach przechowywane w uszkodzonej bazie różnią się od sum zachowanych "
        "wierszy:");
    // The form follows %3, the number of entries kept, and not the number after the repair. With 1
    // kept and 4 after it, the first form is right: "zapisano 1 transakcję, po naprawie 4".
    t.groupTotalsDifference = {QStringLiteral("  %1, %2: zapisano %3 transakcję, po naprawie %4, różnica %5"),
                               QStringLiteral("  %1, %2: zapisano %3 transakcje, po naprawie %4, różnica %5"),
                               QStringLiteral("  %1, %2: zapisano %3 transakcji, po naprawie %4, różnica %5")};
    // %1 is the kind of category and %2 its name. The kind has to be named, since codes are
    // compared only within a kind and the same words may stand in both.
    t.categoryNamed = QStringLiteral("kategoria (%1) „%2”");
    // For a category known by its code alone, such as one whose row could not be read.
    t.categoryCoded = QStringLiteral("kategoria (%1) o kodzie „%2”");
    t.counterpartyNamed = QStringLiteral("kontrahent „%1”");
    t.counterpartyNumbered = QStringLiteral("kontrahent %1");
    // Entries may name no counterparty, and their totals form a group too. It gets words of its
    // own instead of a number.
    t.noCounterparty = QStringLiteral("transakcje bez kontrahenta");
    // Begins with a space and an opening parenthesis, as it is put straight after the number of
    // rows saved. The rebuilt rows are part of that number, not added to it.
    t.rowsRebuilt = {QStringLiteral(" (w tym %1 odbudowany z indeksów)"),
                     QStringLiteral(" (w tym %1 odbudowane z indeksów)"),
                     QStringLiteral(" (w tym %1 odbudowanych z indeksów)")};
    // These rows too are among those saved: "w tym" means "of them". Adding them to the saved rows
    // would count them twice.
    t.rowsUndecided = {QStringLiteral(", w tym %1 być może usunięty przed uszkodzeniem"),
                       QStringLiteral(", w tym %1 być może usunięte przed uszkodzeniem"),
                       QStringLiteral(", w tym %1 być może usuniętych przed uszkodzeniem")};
    // Two forms suffice in Polish here: the noun is left out and the participle is in the
    // genitive, so it reads the same after 2 and after 5. The second form has to serve both few
    // and many.
    t.rowsFound = {QStringLiteral(", a %1 znalezionego w uszkodzonych bajtach nie zachowano"),
                   QStringLiteral(", a %1 znalezionych w uszkodzonych bajtach nie zachowano")};
    // Ends in a space for the path of the log, as does the next text for a log that could not be
    // written.
    t.rowsListedIn =
        QStringLiteral("Dziennik naprawy, z tym, co znalazł silnik bazy danych, i każdym wierszem do sprawdzenia: ");
    t.rowsListFailed = QStringLiteral("Nie udało się zapisać dziennika naprawy: ");
    t.listTitle = QStringLiteral("Naprawa bazy danych %1");
    t.listEngineFindings = QStringLiteral("Co znalazł silnik bazy danych:");
    // %1 is a finding of the engine and %2 how often it came. One line with a number stands for
    // the repeated ones, so a single cause cannot fill the log.
    t.foundTimes = QStringLiteral("%1 (%2 razy)");
    // Three texts for a lost row, by how much is known: its number alone here, its number and some
    // values next, and in the third values without a number.
    t.lostRow = QStringLiteral("(nr %1) nic więcej z niego nie dało się odczytać");
    t.partlyReadRow = QStringLiteral("(nr %1) odczytano z niego tylko: %2");
    t.partlyRead = QStringLiteral("odczytano z utraconego wiersza tylko: %1");
    // The texts from here to shownNumber are the pieces from which a row is described. Each names
    // one value and has no punctuation around it, so a value that is missing can simply be left
    // out.
    t.shownIncome = QStringLiteral("przychód %1");
    t.shownExpense = QStringLiteral("wydatek %1");
    t.shownAmount = QStringLiteral("kwota %1");
    t.shownAccount = QStringLiteral("konto „%1”");
    // %1 is the account the money left and %2 the one it reached. The order of the markers carries
    // the direction of the transfer.
    t.shownTransfer = QStringLiteral("z konta „%1” na „%2”");
    t.shownCategory = QStringLiteral("kategoria „%1”");
    t.shownCounterparty = QStringLiteral("kontrahent „%1”");
    t.shownDescription = QStringLiteral("opis „%1”");
    t.shownNumber = QStringLiteral("(nr %1)");
    // A promise about all rows: it fits only where no table has a loss, not even an unknown one.
    t.nothingLost = QStringLiteral("Nic nie zostało utracone: zachowano wszystkie wiersze.");
    t.repairLeftFile = QStringLiteral("Baza danych pozostała bez zmian.");
    // Ends in a colon for the reasons. This is a repair that could have written a file, but one
    // the program would have refused.
    t.repairNotTaken = QStringLiteral("Program Brivna nie przyjąłby bazy danych, którą naprawa mogła utworzyć:");
    t.listLost = QStringLiteral("Wiersze utracone:");
    // Speaks of numbers, not of rows: a number that was given out and is now missing shows that a
    // row once existed, but not whether damage or the user removed it.
    t.listPerhapsLost = QStringLiteral(
        "Numery nadane wierszom, których baza danych już nie zawiera: utraconym przy uszkodzeniu albo usuniętym "
        "wcześniej, czego nie da się rozstrzygnąć:");
    t.listRebuilt = QStringLiteral("Wiersze odbudowane z indeksów, gdy ich strona była uszkodzona (sprawdź je):");
    // The counterpart of the list above: these rows are still there, but they may have been
    // deleted by the user before the damage. They are kept, because a surplus row can be deleted
    // again and a dropped one cannot be brought back.
    t.listUndecided = QStringLiteral(
        "Wiersze zachowane, choć mogły zostać usunięte przed uszkodzeniem; nie da się tego rozstrzygnąć (sprawdź je):");
    // These records were not kept, so their contents are written out: this list is where the user
    // can copy them from.
    t.listFound = QStringLiteral(
        "Zapisy znalezione w uszkodzonych bajtach, których nic w bazie danych nie potwierdza; nie zachowano ich, "
        "oto co w nich było (wprowadź ponownie, co było prawdziwe):");
    // The table words begin with a small letter and name what the table holds, as they stand both
    // at the start of a line and within one. UserTables ties the nine from here to
    // transferTemplatesTable to the names in the file.
    t.entriesTable = QStringLiteral("transakcje");
    t.plannedEntriesTable = QStringLiteral("transakcje zaplanowane");
    t.transfersTable = QStringLiteral("przelewy wewnętrzne");
    t.plannedTransfersTable = QStringLiteral("zaplanowane przelewy wewnętrzne");
    t.accountsTable = QStringLiteral("konta");
    t.categoriesTable = QStringLiteral("kategorie");
    t.counterpartiesTable = QStringLiteral("kontrahenci");
    t.entryTemplatesTable = QStringLiteral("szablony transakcji");
    t.transferTemplatesTable = QStringLiteral("szablony przelewów");
    // For all of the program's own tables taken as one; programTable below is for a single one
    // that has no words of its own. TableInUserWords() chooses between them by `together`.
    t.programTables = QStringLiteral("tabele własne programu (ustawienia, wersja, pytania)");
    t.programTable = QStringLiteral("tabela własna programu");
    t.settingsTable = QStringLiteral("ustawienia programu");
    t.versionTable = QStringLiteral("wersja bazy danych");
    t.questionsTable = QStringLiteral("zadane pytania");
    t.wizardMarkTable = QStringLiteral("znacznik kreatora w toku");
    t.interfaceTextsTable = QStringLiteral("teksty programu");
    t.nameDaysTable = QStringLiteral("imieniny");
    t.wizardCategorySetsTable = QStringLiteral("zestawy kategorii kreatora");
    // One text for every table of kept totals. The user cannot lose anything in them, as they are
    // counted again from the entries and transfers, and the text says so.
    t.keptTotals = QStringLiteral("zapisane sumy, liczone na nowo z transakcji i przelewów");
    // Damage on a free page touches no row. It is named apart so that it is not taken for a loss.
    t.freePages = QStringLiteral("wolne strony pliku");
    t.otherParts = QStringLiteral("inne części pliku");
    // A header that gives 12 pages in a file of 10 may mean that 2 are gone or that the 12 is
    // wrong. The text names both, as the count alone cannot decide it.
    t.cutShortPages =
        QStringLiteral("plik skrócony: zawiera mniej stron, niż podaje jego nagłówek (albo ta liczba jest uszkodzona)");
    // For a length that is no multiple of the page size: with pages of 4096 bytes, a file of 10000
    // bytes ends 1808 bytes into its third page.
    t.cutShortWithinAPage = QStringLiteral("plik skrócony: kończy się w środku strony");
    t.damagedKeptAs = QStringLiteral("Uszkodzona baza danych została zachowana jako: ");
    // Unlike the messages, the three names from here on and the description after them are meant
    // for rows put in place of unreadable ones. %1 tells several such rows apart.
    t.recoveredAccount = QStringLiteral("Odzyskane konto %1");
    t.recoveredCategory = QStringLiteral("Odzyskana kategoria %1");
    t.recoveredCounterparty = QStringLiteral("Odzyskany kontrahent %1");
    // Tells the user where the row came from and asks for a new name, so that somebody who meets
    // it later, without the repair's report, still understands it.
    t.placeholderDescription = QStringLiteral(
        "Utworzono przy naprawie bazy danych w miejsce wiersza, którego nie dało się odczytać. Zmień nazwę.");
    t.placeholdersMade = QStringLiteral(
        "W miejsce kont, kategorii i kontrahentów, których nie dało się odczytać, a do których należą zachowane "
        "wiersze, utworzono (zmień ich nazwy w programie Brivna):");
    t.archiveOntoDataFile = QStringLiteral("Archiwum nie może zastąpić samego pliku danych: wybierz inny plik.");
    // For the window: it quotes the button. The next text says the same for the command line,
    // where there is no button; which one fits depends on the Front the command was given from.
    t.repairFirst = QStringLiteral(
        "Baza danych jest uszkodzona. Napraw ją najpierw przyciskiem „Napraw”, a potem spróbuj ponownie.");
    t.repairFirstCommandLine = QStringLiteral(
        "Baza danych jest uszkodzona. Napraw ją najpierw poleceniem „devededu --repair”, a potem spróbuj ponownie.");
    t.diskFull = QStringLiteral("Na dysku brakuje miejsca. Zwolnij miejsce i spróbuj ponownie.");
    t.fileMissing = QStringLiteral("Plik nie istnieje.");
    t.fileUnreadable = QStringLiteral("Nie można odczytać pliku: nie masz prawa jego odczytu.");
    t.notARegularFile = QStringLiteral("To nie jest zwykły plik, lecz folder, potok lub urządzenie.");
    t.notAnSqliteDatabase = QStringLiteral("To nie jest baza danych SQLite.");
    t.cannotBeOpened = QStringLiteral("Nie można otworzyć pliku jako bazy danych: jego początek jest uszkodzony.");
    // For a file that no repair can help. It must not be joined with repairFirst, which would send
    // the user to a repair that cannot work; restoreArchive and newDataFile name the ways that are
    // left.
    t.noDataBase = QStringLiteral(
        "Plik nie zawiera bazy danych programu Brivna: jest pusty albo zawiera inne dane (nie ma w nim ani jednej "
        "strony bazy danych albo jest w nim baza danych innego programu). Żadna naprawa nie zrobi z niego bazy danych "
        "tego programu.");
    t.restoreArchive = QStringLiteral("Odtwórz bazę danych z archiwum przyciskiem „Odtwórz z devededu”.");
    t.restoreArchiveCommandLine =
        QStringLiteral("Odtwórz bazę danych z archiwum poleceniem „devededu --restore PLIK”.");
    // Speaks of the data file "below", so the path has to follow. It asks for the file to be
    // moved, not deleted: a new one is made only where none is in the way, and the old one is
    // still there.
    t.newDataFile = QStringLiteral(
        "Jeśli nie masz archiwum, przenieś poniższy plik danych w inne miejsce, a „scripts/run” utworzy w jego "
        "miejscu nowy, pusty plik danych.");
    t.fileDamaged = QStringLiteral("Plik jest uszkodzony:");
    t.missingTablesOrColumns = QStringLiteral("Brakuje w nim tabel lub kolumn potrzebnych programowi:");
    // One sentence for three cases, a version row that is missing, repeated or of another version:
    // in each of them the file is not one this program can take as it stands.
    t.wrongVersionRow =
        QStringLiteral("Brakuje w nim wiersza wersji bazy danych, wiersz ten jest powtórzony albo podaje inną wersję.");
    // Names two causes, because a wrong password and a file that is no data base of the program
    // look the same from outside.
    t.otherPassword = QStringLiteral("To nie jest baza danych programu Brivna albo chroni ją inne hasło.");
    // The objects follow one by one, each with one of the next three words: foreign, changed or
    // missing. The list therefore also covers objects of the program's own that are not as they
    // should be.
    t.foreignSchemaObjects = QStringLiteral("Zawiera wyzwalacze, indeksy lub widoki inne niż własne programu:");
    t.schemaObjectNotOurs = QStringLiteral("obcy");
    t.schemaObjectChanged = QStringLiteral("zmieniony");
    t.schemaObjectMissing = QStringLiteral("brak");
    t.totalsDiffer = QStringLiteral("Przechowywane w nim sumy nie zgadzają się z jego wpisami:");
    // A heading for the lines whose names begin with "rule", further down.
    t.rulesBroken = QStringLiteral("Jego dane łamią zasady, na których polega program:");
    t.unusableAmounts = QStringLiteral(
        "Zawiera kwoty, których program nie może użyć (nie są liczbami, są ujemne albo za duże dla jego sum):");
    // Here each amount can be usable by itself and only their sum is too large. That is why it has
    // a text apart from unusableAmounts, which lists amounts that are wrong one by one.
    t.unusableTogether = QStringLiteral("Jego kwoty razem są większe, niż pomieszczą sumy programu.");
    // Names only the largest amounts, since correcting a few of them makes room for all the
    // others.
    t.largestTogether = QStringLiteral(
        "Te największe nie zostawiają miejsca na pozostałe: popraw je w programie Brivna albo pozwól, by naprawa "
        "ustawiła je na 0,00:");
    // %1 is the account, %2 which of its amounts is meant, such as the opening balance, and %3
    // what was read. The following lines put the amount's name and the value last in the same way.
    t.unusableAccount = QStringLiteral("  konto „%1”, %2: %3");
    t.unusableCategory = QStringLiteral("  kategoria „%1”, %2: %3");
    // %1 is the date, %2 the account, %3 the description, %4 the side (income or expense) and %5
    // what was read. An entry has two amounts, so the side has to be named.
    t.unusableEntry = QStringLiteral("  transakcja z dnia %1 na koncie „%2” („%3”), %4: %5");
    t.unusablePlannedEntry = QStringLiteral("  transakcja zaplanowana na %1 na koncie „%2” („%3”), %4: %5");
    // A transfer has a single amount, so the word for it is part of the text. That leaves room for
    // both accounts, and the description moves to %4.
    t.unusableTransfer = QStringLiteral("  przelew wewnętrzny z dnia %1 z konta „%2” na „%3” („%4”), kwota: %5");
    t.unusablePlannedTransfer =
        QStringLiteral("  przelew wewnętrzny zaplanowany na %1 z konta „%2” na „%3” („%4”), kwota: %5");
    t.openingBalance = QStringLiteral("bilans otwarcia");
    t.openingDebt = QStringLiteral("zadłużenie w dniu założenia");
    t.income = QStringLiteral("przychód");
    t.expense = QStringLiteral("wydatek");
    t.notANumber = QStringLiteral("nie liczba");
    // For a value that can be quoted as it was read; notANumber above is for where there is
    // nothing to quote.
    t.notANumberRead = QStringLiteral("nie liczba, lecz „%1”");
    t.notWritable =
        QStringLiteral("Program mógłby go czytać, ale nie zapisywać (nowszy format pliku albo plik tylko do odczytu).");
    // The step texts name what is being done, for onStep. Each ends in dots, as the step is still
    // running while it is shown.
    t.stepCopying = QStringLiteral("Kopiowanie pliku ...");
    t.stepChecking = QStringLiteral("Sprawdzanie bazy danych ...");
    t.stepCompacting = QStringLiteral("Kompaktowanie bazy danych ...");
    t.stepKeeping = QStringLiteral("Zachowywanie dotychczasowej bazy danych ...");
    t.stepMending = QStringLiteral("Naprawianie nagłówka pliku ...");
    t.stepSaving = QStringLiteral("Odczytywanie zapisów, które dają się odczytać ...");
    // The heading for the nine header lines and the one for the end of the file below. It speaks
    // of a copy, as the damaged file itself is not written to.
    t.headerMended = QStringLiteral("Nagłówek pliku był uszkodzony i został naprawiony w kopii:");
    t.headerMagicText = QStringLiteral("  tekst rozpoznawczy pliku");
    t.headerPageSize = QStringLiteral("  rozmiar strony");
    t.headerFormatVersions = QStringLiteral("  wersje formatu zapisu i odczytu");
    t.headerPayloadFractions = QStringLiteral("  udziały danych na stronie");
    // Names both causes again, as cutShortPages does: mending makes the header's count fit the
    // file, whichever of the two was wrong.
    t.headerPageCount = QStringLiteral("  liczba stron (plik skrócony lub liczba za duża)");
    t.headerTextEncoding = QStringLiteral("  kodowanie tekstu");
    t.headerSchemaFormat = QStringLiteral("  format schematu");
    // Page 1 holds the header and the root of the schema. It is the only page named here, because
    // without it no table can be found by way of the schema.
    t.headerPageOne = QStringLiteral("  strona 1 (korzeń schematu) odtworzona ze stron schematu");
    t.headerReservedBytes = QStringLiteral("  liczba bajtów zarezerwowanych na końcu strony");
    t.headerEndsWithinAPage = QStringLiteral("  koniec pliku (plik skrócony w środku strony)");
    // The program's own description of its tables took the place of the damaged one. Tables the
    // user had added are not in it, so they cannot be found through it.
    t.schemaMended = QStringLiteral("Opis tabel w pliku był uszkodzony: w kopii zastąpił go opis własny programu.");
    // Ends without a colon or a full stop: the new name of the journal ends the sentence. The
    // journal is put aside because the engine would roll it into the data file when it next opens
    // it, and pages of another file would overwrite good ones.
    t.journalForeignSetAside = QStringLiteral(
        "Obok pliku danych leżał dziennik niedokończonej zmiany, który nie może należeć do niego (może to kopia "
        "dziennika innego pliku danych). Nie został zastosowany: odłożono go bez zmian jako");
    // The journal is still beside the data file here, so the user has to move it before the file
    // is opened. The path follows the colon.
    t.journalForeignStays = QStringLiteral(
        "Obok pliku danych leży dziennik niedokończonej zmiany, który nie może należeć do niego, a nie udało się go "
        "odłożyć. Przenieś go w inne miejsce:");
    t.journalDamaged = QStringLiteral(
        "Zapis zmiany w pliku danych nie został dokończony, a dziennik potrzebny do jej cofnięcia jest uszkodzony.");
    // %1 counts only pages the journal proves. The verb and the pronoun change with the number as
    // well as the noun, so each form is a full sentence.
    t.journalPutBack = {QStringLiteral("Dziennik niedokończonej zmiany był uszkodzony: %1 stronę, którą potwierdza, "
                                       "przywrócono do stanu sprzed tej zmiany."),
                        QStringLiteral("Dziennik niedokończonej zmiany był uszkodzony: %1 strony, które potwierdza, "
                                       "przywrócono do stanu sprzed tej zmiany."),
                        QStringLiteral("Dziennik niedokończonej zmiany był uszkodzony: %1 stron, które potwierdza, "
                                       "przywrócono do stanu sprzed tej zmiany.")};
    // Two forms: after the Polish negation the noun is in the genitive, which is "strony" for one
    // and "stron" for 2 as for 5. journalPutBack needs three, as no negation governs its noun.
    t.journalPagesUnproven = {
        QStringLiteral(
            "%1 strony, którą dziennik liczy, nie dało się odczytać: zapisy na niej mogą zawierać część tej zmiany."),
        QStringLiteral(
            "%1 stron, które dziennik liczy, nie dało się odczytać: zapisy na nich mogą zawierać część tej zmiany.")};
    // A record whose page number and image do not go together. Putting it back would lay the
    // contents of one page over another, so it is left out and counted.
    t.journalPagesMisplaced = {
        QStringLiteral("%1 zapis dziennika wskazuje stronę, do której jego obraz nie pasuje (numer strony był "
                       "uszkodzony): nie został przywrócony."),
        QStringLiteral("%1 zapisy dziennika wskazują strony, do których ich obrazy nie pasują (numery stron były "
                       "uszkodzone): nie zostały przywrócone."),
        QStringLiteral("%1 zapisów dziennika wskazuje strony, do których ich obrazy nie pasują (numery stron były "
                       "uszkodzone): nie zostały przywrócone.")};
    // Because the pages written are unknown, no list of rows to check would be complete. The text
    // says that any row may be touched, so the user does not trust the absence of a warning.
    t.journalUnbounded = QStringLiteral(
        "Dziennik nie mówi już, które strony ta zmiana zapisała, więc nie da się jej ograniczyć: każdy zapis, także "
        "niewymieniony tutaj, może zawierać jej część.");
    // The same warning from another cause: here the journal was rolled back, yet the file was
    // still damaged afterwards.
    t.journalDamagedAfterRollBack = QStringLiteral(
        "Po cofnięciu dziennika niedokończonej zmiany plik wciąż był uszkodzony, więc nie da się tej zmiany "
        "ograniczyć: każdy zapis, także niewymieniony tutaj, może zawierać jej część.");
    // The counterpart of journalUnbounded: the pages are known, so the rows on them can be listed
    // one by one.
    t.journalRows = QStringLiteral(
        "Zapisy ze stron, które niedokończona zmiana mogła zapisać, zachowane tak, jak je odczytano (sprawdź je):");
    // Lists what the user has to type in again. A setting of that sort added to the program
    // belongs in this text too, or its loss goes unnoticed.
    t.settingsRowLost = QStringLiteral(
        "Utracono ustawienia programu: imię, nazwisko, adres i numer konta drukowane na poleceniach przelewu, hasło "
        "programu, notatnik i kolory. Brivna przywróci ustawienia domyślne przy następnym uruchomieniu; wprowadź swoje "
        "dane ponownie (Ustawienia).");
    // Says "may have been lost", since the mark is there only while a wizard is under way: a
    // missing mark can also mean that there was none.
    t.wizardMarkLost = QStringLiteral(
        "Mógł zostać utracony znacznik rozpoczętego kreatora pierwszego uruchomienia: jeśli kreator nie został "
        "ukończony, sprawdź konta i kontrahentów.");
    t.usersObjectsNotKept = QStringLiteral(
        "Tabel, widoków, wyzwalaczy i indeksów, które nie należą do programu Brivna, nie przeniesiono do naprawionej "
        "bazy danych; zostały w zachowanej uszkodzonej bazie:");
    // %1 is the table and %2 the number of rows, so the form is chosen by %2: 1 wiersz, 2 wiersze,
    // 5 wierszy.
    t.usersTableRows = {QStringLiteral("%1: %2 wiersz"), QStringLiteral("%1: %2 wiersze"),
                        QStringLiteral("%1: %2 wierszy")};
    t.columnsOtherwise = QStringLiteral(
        "Tabele, których opis w pliku miał inne kolumny niż opis programu: ich wiersze zachowano, każdą wartość w "
        "kolumnie o tej samej nazwie:");
    // %1 is the table, %2 the missing column and %3 the default that each row now holds.
    t.columnLacking = QStringLiteral("%1: brakowało kolumny %2; w każdym wierszu ma teraz wartość domyślną %3");
    // Stands for %3 above where there is no default to show. It has the ending that sentence asks
    // for, so a change of wording there may need another ending here.
    t.columnNoDefault = QStringLiteral("(pustą)");
    // The other direction: the file had a column the program does not. Its values stay only in the
    // damaged file that was kept, which is a reason not to delete that file at once.
    t.columnNotKept = QStringLiteral(
        "%1: kolumna %2 nie należy do programu; jej wartości nie przeniesiono, zostały w zachowanej uszkodzonej bazie");
    // Names a damaged description of one table, as a place among the damaged ones; %1 is the table
    // in words.
    t.tableDeclaration = QStringLiteral("opis tabeli %1 w pliku");
    // A readable version row was there and one was kept. In the next text none could be read, so
    // its contents, the password among them, come from the program.
    t.versionRowMended = QStringLiteral(
        "Wiersz wersji bazy danych był powtórzony albo podawał inną wersję: zachowano jeden, tej wersji.");
    t.versionRowMadeAnew = QStringLiteral(
        "Wiersza wersji bazy danych nie dało się odczytać: utworzono go na nowo, tej wersji, z hasłem pliku danych "
        "programu.");
    t.shippedRowsPutBack = QStringLiteral(
        "Teksty programu, imieniny i zestawy kategorii kreatora przywrócono takie, jakie dostarcza program.");
    // The rule texts end in a colon and a count, so no noun has to follow the number.
    // ruleSettingsRows and ruleShippedRows have no marker: there the fact itself is the finding.
    t.ruleWrongTypes = QStringLiteral("wiersze z wartościami, jakich ich kolumny nie przyjmują: %1");
    t.ruleUnusableAmounts = QStringLiteral("wiersze z kwotą, której program nie może użyć: %1");
    t.ruleOtherTable = QStringLiteral("wiersze będące zapisami innej tabeli: %1");
    t.ruleSettingsRows = QStringLiteral("więcej niż jeden wiersz ustawień");
    // A row's number may not be above its table's counter: the next row would otherwise be given a
    // number that is already in use or had been used before.
    t.ruleAboveCounter = QStringLiteral("wiersze o numerze powyżej licznika tabeli: %1");
    t.ruleShippedRows =
        QStringLiteral("wiersze inne niż teksty, imieniny i zestawy kategorii kreatora dostarczane z programem");
    t.ruleDates = QStringLiteral("wiersze z datą, która nie jest datą: %1");
    t.ruleZeroInText = QStringLiteral("wiersze z tekstem zawierającym bajty zerowe: %1");
    t.ruleTextNoUtf8 = QStringLiteral("wiersze z tekstem, którego bajty nie są tekstem UTF-8: %1");
    // %1 is the column in words, from textColumns, which brings its own quotation marks; %2 is the
    // text and gets its marks here.
    t.textNoUtf8 = QStringLiteral("tekst %1 nie jest tekstem UTF-8: \"%2\"");
    t.ruleReferences = QStringLiteral("wartości, którymi wiersze wskazują wiersze, których nie ma: %1");
    // Codes have to be unique only among categories of the same kind: an income and an expense
    // category may share one.
    t.ruleCodes = QStringLiteral("Kategorie z kodem innej kategorii tego samego rodzaju: %1");
    // The surest of the five outcomes for a damaged code: the index still holds the right one, so
    // the user is not asked to check it.
    t.codeGivenBack = QStringLiteral("kod odczytany jako \"%1\"; indeks kategorii podaje \"%2\", przywrócono go");
    // Here the new code is a conclusion: kept rows use a code that no category has, so the
    // category without one is given it. It can be wrong, which is why the user is asked to check
    // it.
    t.codeSettled = QStringLiteral(
        "kod odczytany jako \"%1\", który ma już inna kategoria; nadano brakujący kod \"%2\", którego używają "
        "zachowane wiersze (sprawdź)");
    // Nothing tells the right code here. The code read is dropped, as keeping it would leave two
    // categories of one kind under the same code.
    t.codeNotKept = QStringLiteral("kod odczytany jako \"%1\", który ma już inna kategoria; nie zachowano jej");
    t.codeOutOfPlaceGiven = QStringLiteral(
        "kod odczytany jako \"%1\", który nie jest kodem jej miejsca wśród kategorii; nadano brakujący kod \"%2\", "
        "którego używają zachowane wiersze (sprawdź)");
    // No other category holds this code and no missing one fits, so it can stay without breaking a
    // rule; it is only marked for checking.
    t.codeOutOfPlaceKept = QStringLiteral(
        "kod odczytany jako \"%1\", który nie jest kodem jej miejsca wśród kategorii; zachowano go takim, jak go "
        "odczytano (sprawdź)");
    t.codesMended = QStringLiteral("Kategorie z uszkodzonym kodem: %1");
    // A page states how many cells it holds, and these rows lay beyond that number. By itself that
    // marks a deleted row, but a kept row that names it speaks for its being real.
    t.keptFromPastCount = QStringLiteral(
        "Wiersze odczytane poza liczbą komórek swojej strony, zachowane, bo odwołują się do nich zachowane wiersze "
        "(sprawdź je):");
    t.referencesGivenBack = QStringLiteral(
        "Wiersze wskazujące konto, kategorię lub kontrahenta, których nie ma, z wartością przywróconą z tego, co "
        "wciąż zawiera uszkodzona baza danych (sprawdź je):");
    // A number no row can have cannot be met by making a row with that number, so the rows are
    // turned to a recovered account or counterparty that has another one.
    t.referencesNumbered = QStringLiteral(
        "Wiersze wskazujące konto lub kontrahenta numerem, którego nie może mieć żaden wiersz, wskazujące teraz "
        "odzyskane konto lub odzyskanego kontrahenta (sprawdź je):");
    // Shows what stood there before the change, so the user can compare it with the value now
    // given.
    t.referenceReadAs = QStringLiteral("odczytano: %1");
    t.amountsMended = QStringLiteral(
        "Wiersze z kwotą, której program nie może użyć (nie liczba, poniżej zera, za duża sama lub z innymi) lub "
        "której przeczy "
        "wszystko, co wciąż zawiera uszkodzona baza danych, przywróconą z tego, co ona zawiera, lub ustawioną na "
        "0,00 (sprawdź je):");
    // In the amount texts %1 names the amount, %2 is what was read and %3 what was given back.
    // Each text states the evidence, as the ways differ in how sure they are.
    t.amountByIndexes = QStringLiteral("%1 odczytano jako %2; przywrócono %3, jak zawierają ją indeksy");
    // The amount is found by subtraction: if the month's kept total is 500,00 and the other rows
    // of the month come to 380,00, the total is short by 120,00, and that is given back.
    t.amountByKeptTotals = QStringLiteral(
        "%1 odczytano jako %2; przywrócono %3, o tyle dokładnie za mało w sumach miesiąca "
        "(konta, kategorii lub kontrahenta)");
    // The amount read may be a usable number here. It is replaced only because all the indexes and
    // the month's totals agree on another one.
    t.amountByEveryWitness = QStringLiteral(
        "%1 odczytano jako %2; przywrócono %3, jak zawiera ją każdy indeks, a sumy miesiąca konta się z nią zgadzają "
        "(zmieniony bit lub stara kopia strony)");
    // Has no %3: the value given is always 0,00 and is written into the text, so it has to be
    // filled with two values.
    t.amountSetToZero = QStringLiteral("%1 odczytano jako %2; ustawiono 0,00, nic w bazie danych jej nie zawiera");
    // Nothing spoke against this amount alone, only against its sum with the others. The value
    // read is shown, since it is no longer in the repaired file.
    t.amountPastTheTotals = QStringLiteral(
        "%1 odczytano jako %2; ustawiono 0,00, bo razem z pozostałymi kwotami bazy danych była większa, niż pomieszczą "
        "sumy programu");
    t.datesMended = QStringLiteral(
        "Wiersze z datą, która nie jest datą, przywróconą z indeksów uszkodzonej bazy danych lub ustawioną na "
        "najwcześniejszą, jaką program przyjmuje (sprawdź je):");
    // %1 is the text read, in quotation marks because it may be empty or unreadable, and %2 the
    // date given. The two date texts match the flag in DateMended: true for this one, false for
    // the next.
    t.dateByIndexes = QStringLiteral("datę odczytano jako \"%1\"; przywrócono %2, jak zawierają ją indeksy");
    // %2 is EarliestDate here, so the line ends in 1900-01-01 and the row stands first in its
    // lists, where the user will meet it.
    t.dateSetEarliest = QStringLiteral("datę odczytano jako \"%1\"; ustawiono %2, nic w bazie danych jej nie zawiera");
    // Unlike the lists of amounts and dates above, this one holds values that were well formed.
    // Only the other traces in the damaged file show that they are wrong.
    t.valuesMended = QStringLiteral(
        "Wiersze z wartością, której przeczy wszystko, co wciąż zawiera uszkodzona baza danych (zmieniony bit lub "
        "stara kopia strony), przywróconą z tego, co ona zawiera (sprawdź je):");
    // %1 and %2 are described values rather than bare ones, such as those made with dateNamed and
    // descriptionNamed below, as the text does not say itself which value is meant.
    t.valueByIndexes = QStringLiteral("odczytano: %1; przywrócono: %2, jak zawiera każdy indeks, który ją przechowuje");
    t.valueByIndexesAndTotals = QStringLiteral(
        "odczytano: %1; przywrócono: %2, jak zawiera każdy indeks, który ją przechowuje, i sumy miesiąca");
    t.dateNamed = QStringLiteral("data %1");
    t.descriptionNamed = QStringLiteral("opis „%1”");
    t.textsCut = QStringLiteral(
        "Wiersze z tekstem, którego koniec odczytano jako bajty zerowe (uszkodzona strona), zachowanym do pierwszego "
        "z nich (sprawdź je):");
    // The number comes after a colon, so Polish gets by with one form for every count. English
    // sets it before the noun and needs two.
    t.textCut =
        alike(QStringLiteral("tekst %1 zachowano do bajtu zerowego: \"%2\"; od niego nie zachowano znaków: %3"));
    // Cutting at the first bad byte would lose readable text after it. Each such byte is replaced
    // by the character for an unreadable one instead, so the rest stays.
    t.textsMadeWhole = QStringLiteral(
        "Wiersze z tekstem, którego bajty nie były tekstem UTF-8 (uszkodzona strona), zachowanym tak, jak pokazuje go "
        "Brivna, z każdym takim bajtem zastąpionym znakiem \uFFFD (sprawdź je):");
    t.textMadeWhole = QStringLiteral("tekst %1 odczytano jako: \"%2\"; zachowano: \"%3\"");
    // Ties a column's name in the data file to its words. The left side is the name in the file
    // and the same in both languages; only the right side is translated. The quotation marks
    // belong to the words, since the sentences put none around the column.
    t.textColumns = {{QStringLiteral("nazwa"), QStringLiteral("„nazwa”")},
                     {QStringLiteral("skrocona"), QStringLiteral("„nazwa skrócona”")},
                     {QStringLiteral("opis"), QStringLiteral("„opis”")},
                     {QStringLiteral("adres"), QStringLiteral("„adres”")},
                     {QStringLiteral("miasto"), QStringLiteral("„miasto”")},
                     {QStringLiteral("ulica"), QStringLiteral("„ulica”")},
                     {QStringLiteral("telefon"), QStringLiteral("„telefon”")},
                     {QStringLiteral("bank"), QStringLiteral("„bank”")},
                     {QStringLiteral("konto"), QStringLiteral("„numer konta”")},
                     {QStringLiteral("imie"), QStringLiteral("„imię”")},
                     {QStringLiteral("nazwisko"), QStringLiteral("„nazwisko”")},
                     {QStringLiteral("notatnik"), QStringLiteral("„notatnik”")},
                     {QStringLiteral("kategoria"), QStringLiteral("„kategoria”")},
                     {QStringLiteral("data"), QStringLiteral("„data”")}};
    // The name of a transfer's amount, and after it that of a category's limit, for the texts in
    // which %1 or %2 names the amount concerned.
    t.amount = QStringLiteral("kwota");
    t.limit = QStringLiteral("limit");
    return t;
}

// Fills the English set with the same fields as polish(), in the same order, which makes the two
// easy to compare. Where English needs fewer forms for a count, a text is given two forms or goes
// through alike().
DevededuTexts english()
{
    DevededuTexts t;
    t.caption = QStringLiteral("Archives");
    t.product = QStringLiteral("Tallowby");
    t.archiveButton = QStringLiteral("&Archive the base");
    t.restoreButton = QStringLiteral("&Reproduce from the archives");
    t.compactButton = QStringLiteral("&Compact");
    // The access key is E, as R already belongs to the button "Reproduce from the archives".
    t.repairButton = QStringLiteral("R&epair");
    t.closeButton = QStringLiteral("&Close");
    t.archiveDescription =
        QStringLiteral("Option allows to record the current data base into a diskette or other carrier.");
    t.restoreDescription = QStringLiteral("Option allows to reproduce the archival data base from a diskette or disk.");
    t.compactDescription = QStringLiteral(
        "Option allows to sort out the data base. The data base is usually smaller after fragmenting and often works "
        "faster, it is recommended then to conduct this process once a month (on the avarage of every 200 "
        "transactions).");
    t.repairDescription =
        QStringLiteral("Option allows rapairing the data base being out of order after unexpected break.");
    t.pleaseWait = QStringLiteral("Please wait ...");
    t.compactDone = QStringLiteral("Compacting the data base completed.");
    t.repairDone = QStringLiteral("Repairing the data base completed");
    t.repairFailed = QStringLiteral("Repairing the data base did not secceed!");
    t.errorNumber = QStringLiteral("Error occured - number: ");
    t.restoreFirstQuestion =
        QStringLiteral("After this activity the current data base will be erased. Do you agree to lose the data?");
    t.restoreFirstTitle = QStringLiteral("Reproducing the base.");
    t.restoreSecondQuestion =
        QStringLiteral("Do you want to replace the current data base with the old one from the archives?");
    t.restoreSecondTitle = QStringLiteral("Reproducing the base");
    t.fileFilter = QStringLiteral("Financial file for Tallowby");
    t.restoreDone = QStringLiteral("The base was reproduced from the archives successfuly");
    // The suggested archive name differs between the two editions by this prefix. It is only a
    // suggestion, so nothing may depend on finding it in a file's name.
    t.archivePrefix = QStringLiteral("archives_finanses_");
    t.archiveDone = QStringLiteral("The base was put into archives successfuly.");
    t.mainProgramRunning = QStringLiteral("The archives program demands Tallowby program to be turned off.");
    t.reminderRunning =
        QStringLiteral("Tallowby is preparing its reminders or is starting. Wait a moment and try again.");
    t.archiveProgramRunning =
        QStringLiteral("Another archives program is working on the data base. Close it and try again.");
    t.uninstallerRunning = QStringLiteral("The uninstaller Plondra is working on the data base. Wait until it ends.");
    // The relative clause stands early in the sentence, but the lock file "below" still has to be
    // named after the text.
    t.otherProgramRunning =
        QStringLiteral("Another program, named in the lock file below, holds the data base. Close it and try again.");
    t.archiveFailed = QStringLiteral("Archiving the data base did not succeed.");
    t.restoreRefused =
        QStringLiteral("The base was not reproduced from the chosen file. The current data base was left as it was.");
    t.restoreFailed = QStringLiteral("Reproducing the base did not succeed. The current data base was left as it was.");
    t.previousKeptAs = QStringLiteral("The previous data base was kept as: ");
    t.previousMayGo = QStringLiteral("Once the restored data looks right, you may delete that file.");
    t.compactFailed = QStringLiteral("Compacting the data base did not succeed. The data base was left as it was.");
    t.indexesRebuilt = QStringLiteral("The indexes of the data base were rebuilt.");
    t.damageFound = QStringLiteral("Damage was found in:");
    t.moreLines = QStringLiteral("... and %1 more");
    // English says "1 more" and "5 more" alike, so one text serves every count. Polish needs
    // three.
    t.moreInLog = alike(QStringLiteral("... and %1 more, listed in the repair's log"));
    t.rowsRecovered = QStringLiteral("Rows recovered:");
    t.rowsSaved = QStringLiteral("%1: %2 saved");
    t.rowsLost = QStringLiteral(", %1 could not be saved");
    t.rowsLostAtLeast = QStringLiteral(", at least %1 could not be saved");
    // Reads "3 to 7 could not be saved": the lower number has to be %1 here too, though the
    // sentence is built otherwise than in Polish.
    t.rowsLostBetween = QStringLiteral(", %1 to %2 could not be saved");
    t.rowsLostUnknown = QStringLiteral(", how many could not be saved is not known");
    t.repairDoneWithLoss = QStringLiteral("Repairing the data base completed, but not every row could be saved.");
    t.rowsNotSaved = QStringLiteral("Rows not saved: %1");
    t.notSavedAtLeast = QStringLiteral("at least %1");
    t.notSavedUnknown = QStringLiteral("how many is not known");
    t.tableNotFound = QStringLiteral("%1: its pages could not be found; it was made empty and what it held is lost");
    t.repairDoneMaybeWithLoss =
        QStringLiteral("Repairing the data base completed, but whether every row could be saved is not known.");
    t.repairDoneToCheck = QStringLiteral("Repairing the data base completed, but some rows need checking.");
    t.keptTotalsDiffer = QStringLiteral(
        "The totals the damaged data base kept differ from those of the rows saved "
        "(the rebuilt rows they concern are listed as doubtful):");
    // A line of it reads like "account 2, all months: 500.00 kept, 380.00 after the repair,
    // difference 120.00".
    t.totalsDifference = QStringLiteral("  %1, %2: %3 kept, %4 after the repair, difference %5");
    t.entriesDiffer = QStringLiteral(", entries: %1 kept, %2 after the repair");
    t.allMonths = QStringLiteral("all months");
    t.accountNumbered = QStringLiteral("account %1");
    t.accountNamed = QStringLiteral("account %1 \"%2\"");
    t.doubtfulRows =
        QStringLiteral("Rows kept as they were read, though the indexes of the data base hold otherwise (check them):");
    t.contradictedRows = QStringLiteral(
        "Rows kept as they were read, though what the damaged data base still holds says otherwise "
        "(each is named in the log with what it holds; check them):");
    // The inserted words follow the verb directly, as English has no case endings to get right. It
    // then reads: the damaged data base holds no account 7.
    t.witnessHoldsNo = QStringLiteral("the damaged data base holds no %1");
    t.witnessCountsNone = QStringLiteral("the totals the damaged data base kept count no entry of %1 in %2");
    t.witnessOneTooMany = QStringLiteral(
        "the totals the damaged data base kept of %1 in %2 count one entry fewer, of this row's amounts");
    t.witnessFromDamagedPage = QStringLiteral(
        "the totals the damaged data base kept of %1 in %2 differ, and this row came from a damaged page");
    t.keptGroupsDiffer = QStringLiteral(
        "The totals per category and per counterparty and month that the damaged data base kept differ from those "
        "of the rows saved:");
    // The second form serves 0, 2 and 5 alike. As in Polish, the number that decides is %3, the
    // entries kept.
    t.groupTotalsDifference = {QStringLiteral("  %1, %2: %3 entry kept, %4 after the repair, difference %5"),
                               QStringLiteral("  %1, %2: %3 entries kept, %4 after the repair, difference %5")};
    // The kind comes first here and in parentheses after the noun in Polish. Filling by number
    // makes that possible: %1 is the kind in both.
    t.categoryNamed = QStringLiteral("%1 category \"%2\"");
    t.categoryCoded = QStringLiteral("%1 category of the code \"%2\"");
    t.counterpartyNamed = QStringLiteral("counterparty \"%1\"");
    t.counterpartyNumbered = QStringLiteral("counterparty %1");
    t.noCounterparty = QStringLiteral("entries without a counterparty");
    // "of them" fits any count, so a single form is enough; the same holds for the two texts after
    // it.
    t.rowsRebuilt = alike(QStringLiteral(" (%1 of them rebuilt from the indexes)"));
    t.rowsUndecided = alike(QStringLiteral(", %1 of them perhaps deleted before the damage"));
    t.rowsFound = alike(QStringLiteral(", %1 found in damaged bytes not kept"));
    t.rowsListedIn =
        QStringLiteral("The repair's log, with what the data base engine found and every row to check, is in: ");
    t.rowsListFailed = QStringLiteral("The repair's log could not be written: ");
    t.listTitle = QStringLiteral("Repair of the data base %1");
    t.listEngineFindings = QStringLiteral("What the data base engine found:");
    t.foundTimes = QStringLiteral("%1 (%2 times)");
    t.lostRow = QStringLiteral("(no. %1) nothing more of it could be read");
    // The number and the values are one sentence here, so %2 has to be the complete, joined
    // description of what was read.
    t.partlyReadRow = QStringLiteral("(no. %1) only this could be read of it: %2");
    t.partlyRead = QStringLiteral("only this could be read of the row lost: %1");
    t.shownIncome = QStringLiteral("income %1");
    t.shownExpense = QStringLiteral("expense %1");
    t.shownAmount = QStringLiteral("amount %1");
    t.shownAccount = QStringLiteral("account \"%1\"");
    // Both names are in quotation marks, so that an account whose own name holds the word "to"
    // does not blur which is which.
    t.shownTransfer = QStringLiteral("from \"%1\" to \"%2\"");
    t.shownCategory = QStringLiteral("category \"%1\"");
    t.shownCounterparty = QStringLiteral("counterparty \"%1\"");
    t.shownDescription = QStringLiteral("description \"%1\"");
    t.shownNumber = QStringLiteral("(no. %1)");
    t.nothingLost = QStringLiteral("Nothing was lost: every row was saved.");
    t.repairLeftFile = QStringLiteral("The data base was left as it was.");
    t.repairNotTaken = QStringLiteral("Tallowby would not take the data base the repair could make:");
    t.listLost = QStringLiteral("Rows lost:");
    t.listPerhapsLost = QStringLiteral(
        "Numbers the data base had given to rows it no longer holds: lost with the damage, or deleted before it, "
        "which cannot be told:");
    t.listRebuilt = QStringLiteral("Rows rebuilt from the indexes, their page being damaged (check them):");
    t.listUndecided = QStringLiteral(
        "Rows kept though they may have been deleted before the damage, which cannot be told (check them):");
    t.listFound = QStringLiteral(
        "Records found in damaged bytes that nothing in the data base confirms; not kept, this is what they held "
        "(enter again what was true):");
    t.entriesTable = QStringLiteral("entries");
    t.plannedEntriesTable = QStringLiteral("planned entries");
    t.transfersTable = QStringLiteral("transfers");
    t.plannedTransfersTable = QStringLiteral("planned transfers");
    t.accountsTable = QStringLiteral("accounts");
    t.categoriesTable = QStringLiteral("categories");
    t.counterpartiesTable = QStringLiteral("counterparties");
    t.entryTemplatesTable = QStringLiteral("entry templates");
    t.transferTemplatesTable = QStringLiteral("transfer templates");
    // Names some of the tables in parentheses, because the user does not know them by name and
    // should see that no entries are among them.
    t.programTables = QStringLiteral("the program's own tables (settings, version, questions)");
    t.programTable = QStringLiteral("a table of the program's own");
    t.settingsTable = QStringLiteral("the program's settings");
    t.versionTable = QStringLiteral("the data base's version");
    t.questionsTable = QStringLiteral("the questions asked");
    t.wizardMarkTable = QStringLiteral("the mark of a wizard under way");
    t.interfaceTextsTable = QStringLiteral("the program's texts");
    t.nameDaysTable = QStringLiteral("the name days");
    t.wizardCategorySetsTable = QStringLiteral("the wizard's category sets");
    t.keptTotals = QStringLiteral("the kept totals, counted anew from the entries and transfers");
    t.freePages = QStringLiteral("free pages of the file");
    t.otherParts = QStringLiteral("other parts of the file");
    // Calls the count in the header possibly damaged, as too few pages and too high a count look
    // the same.
    t.cutShortPages =
        QStringLiteral("the file cut short: it holds fewer pages than its header gives (or that count is damaged)");
    t.cutShortWithinAPage = QStringLiteral("the file cut short: it ends within a page");
    t.damagedKeptAs = QStringLiteral("The damaged data base was kept as: ");
    // In this edition the row put in place of a lost one gets an English name. What has been
    // written into a data file stays as it is, even if this text is changed later.
    t.recoveredAccount = QStringLiteral("Recovered account %1");
    t.recoveredCategory = QStringLiteral("Recovered category %1");
    t.recoveredCounterparty = QStringLiteral("Recovered counterparty %1");
    t.placeholderDescription =
        QStringLiteral("Made by the repair of the data base in place of a row that could not be read. Rename it.");
    t.placeholdersMade = QStringLiteral(
        "In place of the accounts, categories and counterparties that could not be read but that rows kept name, "
        "these were made (rename them in Tallowby):");
    t.archiveOntoDataFile =
        QStringLiteral("The archive cannot be written over the data file itself: choose another file.");
    t.repairFirst =
        QStringLiteral("The data base is damaged. Repair it first with the \"Repair\" button, then try again.");
    // The command is the same in both languages; only the sentence around it is translated.
    t.repairFirstCommandLine =
        QStringLiteral("The data base is damaged. Repair it first with \"devededu --repair\", then try again.");
    t.diskFull = QStringLiteral("There is not enough space on the disk. Free some space and try again.");
    t.fileMissing = QStringLiteral("The file does not exist.");
    t.fileUnreadable = QStringLiteral("The file cannot be read: you are not allowed to read it.");
    t.notARegularFile = QStringLiteral("It is not a file but a folder, a pipe or a device.");
    t.notAnSqliteDatabase = QStringLiteral("It is not an SQLite database.");
    t.cannotBeOpened = QStringLiteral("The file cannot be opened as a data base: its start is damaged.");
    t.noDataBase = QStringLiteral(
        "The file holds no Tallowby data base: it is empty or holds other data (not one page of a data base is in "
        "it, or another program's data base is). No repair can make a Tallowby data base of it.");
    t.restoreArchive =
        QStringLiteral("Restore the data base from an archive with the \"Reproduce from the archives\" button.");
    t.restoreArchiveCommandLine =
        QStringLiteral("Restore the data base from an archive with \"devededu --restore FILE\".");
    // Names the script by which a new file comes about. If the script is renamed, this text and
    // its Polish counterpart have to follow.
    t.newDataFile = QStringLiteral(
        "With no archive at hand, move the data file below elsewhere, and \"scripts/run\" makes a new, empty data "
        "file in its place.");
    t.fileDamaged = QStringLiteral("The file is damaged:");
    t.missingTablesOrColumns = QStringLiteral("It lacks tables or columns the program needs:");
    t.wrongVersionRow = QStringLiteral("Its schema-version row is missing, repeated or of another version.");
    t.otherPassword = QStringLiteral("It is not a Tallowby data base, or another password protects it.");
    t.foreignSchemaObjects = QStringLiteral("It holds triggers, indexes or views other than the program's own:");
    t.schemaObjectNotOurs = QStringLiteral("not the program's");
    t.schemaObjectChanged = QStringLiteral("changed");
    t.schemaObjectMissing = QStringLiteral("missing");
    t.totalsDiffer = QStringLiteral("The totals it keeps do not agree with its entries:");
    t.rulesBroken = QStringLiteral("Its data break rules the program relies on:");
    t.unusableAmounts = QStringLiteral(
        "It holds amounts the program cannot use (not numbers, below zero, or too large for its totals):");
    t.unusableTogether = QStringLiteral("Its amounts together are more than the program's totals can hold.");
    // Warns beforehand what the repair would do, set these amounts to 0.00, so that the user can
    // first correct them by hand and keep the true values.
    t.largestTogether = QStringLiteral(
        "These largest ones leave no room for the others: correct them in Tallowby, or let the repair set them to "
        "0.00:");
    // The word "its" before %2 lets the bare words "opening balance" or "opening debt" follow.
    t.unusableAccount = QStringLiteral("  the account \"%1\", its %2: %3");
    t.unusableCategory = QStringLiteral("  the category \"%1\", its %2: %3");
    t.unusableEntry = QStringLiteral("  the entry of %1 on the account \"%2\" (\"%3\"), its %4: %5");
    t.unusablePlannedEntry = QStringLiteral("  the planned entry of %1 on the account \"%2\" (\"%3\"), its %4: %5");
    t.unusableTransfer = QStringLiteral("  the transfer of %1 from \"%2\" to \"%3\" (\"%4\"), its amount: %5");
    t.unusablePlannedTransfer =
        QStringLiteral("  the planned transfer of %1 from \"%2\" to \"%3\" (\"%4\"), its amount: %5");
    t.openingBalance = QStringLiteral("opening balance");
    t.openingDebt = QStringLiteral("opening debt");
    t.income = QStringLiteral("income");
    t.expense = QStringLiteral("expense");
    t.notANumber = QStringLiteral("not a number");
    t.notANumberRead = QStringLiteral("not a number but \"%1\"");
    // Two causes in parentheses, as the file's contents are in order in both cases: only writing
    // is impossible.
    t.notWritable = QStringLiteral(
        "The program could read it but not write to it (a newer file format, or a file that may only be read).");
    t.stepCopying = QStringLiteral("Copying the file ...");
    t.stepChecking = QStringLiteral("Checking the data base ...");
    t.stepCompacting = QStringLiteral("Compacting the data base ...");
    t.stepKeeping = QStringLiteral("Keeping the current data base ...");
    t.stepMending = QStringLiteral("Mending the file's header ...");
    t.stepSaving = QStringLiteral("Reading what can be read ...");
    t.headerMended = QStringLiteral("The file's header was damaged and was mended in a copy:");
    t.headerMagicText = QStringLiteral("  the file's identifying text");
    t.headerPageSize = QStringLiteral("  the page size");
    t.headerFormatVersions = QStringLiteral("  the write and read versions");
    t.headerPayloadFractions = QStringLiteral("  the payload fractions");
    t.headerPageCount = QStringLiteral("  the page count (the file cut short, or the count too high)");
    t.headerTextEncoding = QStringLiteral("  the text encoding");
    t.headerSchemaFormat = QStringLiteral("  the schema format");
    t.headerPageOne = QStringLiteral("  page 1 (the schema's root) made anew from the schema's pages");
    t.headerReservedBytes = QStringLiteral("  the bytes reserved at the end of each page");
    t.headerEndsWithinAPage = QStringLiteral("  the end of the file (the file cut short within a page)");
    t.schemaMended = QStringLiteral(
        "The file's description of its tables was damaged: the program's own stood in for it in a copy.");
    // Ends in "as", so the new name has to come straight after it, with nothing said in between.
    t.journalForeignSetAside = QStringLiteral(
        "Beside the data file lay the journal of an unfinished change that cannot belong to it (it may be a copy of "
        "another data file's journal). It has not been applied: it has been put aside unchanged as");
    t.journalForeignStays = QStringLiteral(
        "Beside the data file lies the journal of an unfinished change that cannot belong to it, and it could not be "
        "put aside. Move it elsewhere:");
    t.journalDamaged =
        QStringLiteral("A change to the data file was not finished, and the journal needed to undo it is damaged.");
    t.journalPutBack = {QStringLiteral("The journal of an unfinished change was damaged: the %1 page it proves was put "
                                       "back as it was before that change."),
                        QStringLiteral("The journal of an unfinished change was damaged: the %1 pages it proves were "
                                       "put back as they were before that change.")};
    // The second half changes with the number too, from "it" to "them", so the sentences are
    // written out in full.
    t.journalPagesUnproven = {
        QStringLiteral("%1 page the journal counts could not be read: the rows on it may hold part of that change."),
        QStringLiteral(
            "%1 pages the journal counts could not be read: the rows on them may hold part of that change.")};
    // Verb, noun and pronoun all change with the number of records, not with the number of pages.
    t.journalPagesMisplaced = {
        QStringLiteral("%1 record of the journal names a page its image does not fit (its page number was "
                       "damaged): it was not put back."),
        QStringLiteral("%1 records of the journal name pages their images do not fit (their page numbers were "
                       "damaged): they were not put back.")};
    t.journalUnbounded = QStringLiteral(
        "The journal no longer tells which pages that change wrote, so the change could not be bounded: any row, "
        "named here or not, may hold part of it.");
    t.journalDamagedAfterRollBack = QStringLiteral(
        "After the journal of an unfinished change was rolled back, the file was still damaged, so the change "
        "could not be bounded: any row, named here or not, may hold part of it.");
    t.journalRows =
        QStringLiteral("Rows on pages the unfinished change may have written, kept as they were read (check them):");
    t.settingsRowLost = QStringLiteral(
        "The program's settings were lost: the name, address and bank account the transfer forms print, the "
        "program password, the notepad and the colours. Tallowby starts with its default settings; enter your "
        "details again (Settings).");
    t.wizardMarkLost = QStringLiteral(
        "The mark of a first-run wizard under way may have been lost: if the wizard was not finished, check the "
        "accounts and counterparties.");
    t.usersObjectsNotKept = QStringLiteral(
        "Tables, views, triggers and indexes that are not Tallowby's were not carried into the repaired data base; "
        "they stay in the damaged data base kept beside it:");
    t.usersTableRows = {QStringLiteral("%1: %2 row"), QStringLiteral("%1: %2 rows")};
    t.columnsOtherwise = QStringLiteral(
        "Tables the file described with other columns than the program's: their rows were kept, each value in the "
        "column of its name:");
    t.columnLacking = QStringLiteral("%1: the column %2 was missing; every row now holds its default %3");
    // Needs no ending to fit columnLacking, unlike its Polish counterpart.
    t.columnNoDefault = QStringLiteral("(empty)");
    t.columnNotKept = QStringLiteral(
        "%1: the column %2 is not the program's; its values were not carried over and stay in the damaged data base "
        "kept beside it");
    t.tableDeclaration = QStringLiteral("the file's description of %1");
    t.versionRowMended =
        QStringLiteral("The schema-version row was repeated or of another version: one row of this version was kept.");
    t.versionRowMadeAnew = QStringLiteral(
        "The schema-version row could not be read: one of this version was made anew, with the program's data-file "
        "password.");
    t.shippedRowsPutBack = QStringLiteral(
        "The program's texts, name days and the wizard's category sets were put back as the program ships them.");
    t.ruleWrongTypes = QStringLiteral("rows holding values their columns cannot hold: %1");
    t.ruleUnusableAmounts = QStringLiteral("rows holding an amount the program cannot use: %1");
    t.ruleOtherTable = QStringLiteral("rows that are another table's records: %1");
    t.ruleSettingsRows = QStringLiteral("more than one settings row");
    t.ruleAboveCounter = QStringLiteral("rows numbered above the table's id counter: %1");
    t.ruleShippedRows =
        QStringLiteral("rows that differ from the texts, name days and wizard's category sets the program ships");
    t.ruleDates = QStringLiteral("rows holding a date that is no date: %1");
    t.ruleZeroInText = QStringLiteral("rows holding a text with zero bytes: %1");
    t.ruleTextNoUtf8 = QStringLiteral("rows holding a text whose bytes are no UTF-8: %1");
    t.textNoUtf8 = QStringLiteral("text %1 is no UTF-8: \"%2\"");
    t.ruleReferences = QStringLiteral("values rows name of rows that are not there: %1");
    // Begins with a capital letter in both languages, unlike the rule texts before it, so it can
    // also stand as a line of its own.
    t.ruleCodes = QStringLiteral("Categories holding another category's code of their kind: %1");
    t.codeGivenBack = QStringLiteral("code read as \"%1\"; the categories' index holds \"%2\", given back");
    t.codeSettled = QStringLiteral(
        "code read as \"%1\", which another category holds; given the missing code \"%2\" that rows kept use "
        "(check it)");
    t.codeNotKept = QStringLiteral("code read as \"%1\", which another category holds; not kept");
    t.codeOutOfPlaceGiven = QStringLiteral(
        "code read as \"%1\", which is no code of its place among the categories; given the missing code \"%2\" "
        "that rows kept use (check it)");
    t.codeOutOfPlaceKept = QStringLiteral(
        "code read as \"%1\", which is no code of its place among the categories; kept as read (check it)");
    t.codesMended = QStringLiteral("Categories whose code was damaged: %1");
    t.keptFromPastCount =
        QStringLiteral("Rows read past their page's count of cells, kept because rows kept name them (check them):");
    t.referencesGivenBack = QStringLiteral(
        "Rows naming an account, category or counterparty that is not there, given back the value the damaged data "
        "base still holds for them (check them):");
    t.referencesNumbered = QStringLiteral(
        "Rows naming an account or counterparty by a number no row can have, now naming a recovered one (check "
        "them):");
    t.referenceReadAs = QStringLiteral("read as: %1");
    t.amountsMended = QStringLiteral(
        "Rows with an amount the program cannot use (not a number, below zero, too large alone or with the others) or "
        "that everything the "
        "damaged data base still holds of it contradicts, given back from what it holds, or set to 0.00 (check "
        "them):");
    t.amountByIndexes = QStringLiteral("%1 read as %2; given back %3, as the indexes hold it");
    // "Short of exactly" is the condition: a gap in the totals that is near the amount but not
    // equal to it is no proof.
    t.amountByKeptTotals = QStringLiteral(
        "%1 read as %2; given back %3, which the totals of its month (of its account, category or "
        "counterparty) were short of exactly");
    t.amountByEveryWitness = QStringLiteral(
        "%1 read as %2; given back %3, as every index holds it and the totals of its account's month agree (a bit "
        "changed on its page, or an old copy of it)");
    t.amountSetToZero = QStringLiteral("%1 read as %2; set to 0.00, as nothing in the data base holds it");
    // It is the data base's amounts together that leave no room, so setting this one to 0.00 makes
    // the sum fit again.
    t.amountPastTheTotals = QStringLiteral(
        "%1 read as %2; set to 0.00, as with the data base's other amounts it was more than the program's totals can "
        "hold");
    t.datesMended = QStringLiteral(
        "Rows with a date that is no date, given back from the damaged data base's indexes, or set to the earliest "
        "date the program takes (check them):");
    t.dateByIndexes = QStringLiteral("date read as \"%1\"; given back %2, as the indexes hold it");
    // For a date read as "abc" the line is: date read as "abc"; set to 1900-01-01, as nothing in
    // the data base holds it.
    t.dateSetEarliest = QStringLiteral("date read as \"%1\"; set to %2, as nothing in the data base holds it");
    t.valuesMended = QStringLiteral(
        "Rows with a value that everything the damaged data base still holds of it contradicts (a bit changed on "
        "their page, or an old copy of it), given back the value it holds (check them):");
    t.valueByIndexes = QStringLiteral("read as %1; given back %2, as every index that carries it holds it");
    t.valueByIndexesAndTotals =
        QStringLiteral("read as %1; given back %2, as every index that carries it and the totals of its month hold it");
    t.dateNamed = QStringLiteral("date %1");
    t.descriptionNamed = QStringLiteral("description \"%1\"");
    t.textsCut = QStringLiteral(
        "Rows with a text whose end read as zero bytes (a damaged page), kept up to the first of them (check "
        "them):");
    // The form follows %3, the number of characters left out. A text of 4 letters with 3 zero
    // bytes after them keeps the 4 and reports "the 3 characters from it on not kept".
    t.textCut = {
        QStringLiteral("text %1 kept as read up to a zero byte: \"%2\"; the %3 character from it on not kept"),
        QStringLiteral("text %1 kept as read up to a zero byte: \"%2\"; the %3 characters from it on not kept")};
    t.textsMadeWhole = QStringLiteral(
        "Rows with a text whose bytes were no UTF-8 (a damaged page), kept as Tallowby shows it, each such byte "
        "replaced by \uFFFD (check them):");
    t.textMadeWhole = QStringLiteral("text %1 read as \"%2\"; kept as \"%3\"");
    // Has the same 14 columns as the Polish list. A text column added to one list has to be added
    // to the other, or its name is unknown in that language.
    t.textColumns = {{QStringLiteral("nazwa"), QStringLiteral("\"name\"")},
                     {QStringLiteral("skrocona"), QStringLiteral("\"short name\"")},
                     {QStringLiteral("opis"), QStringLiteral("\"description\"")},
                     {QStringLiteral("adres"), QStringLiteral("\"address\"")},
                     {QStringLiteral("miasto"), QStringLiteral("\"city\"")},
                     {QStringLiteral("ulica"), QStringLiteral("\"street\"")},
                     {QStringLiteral("telefon"), QStringLiteral("\"phone\"")},
                     {QStringLiteral("bank"), QStringLiteral("\"bank\"")},
                     {QStringLiteral("konto"), QStringLiteral("\"account number\"")},
                     {QStringLiteral("imie"), QStringLiteral("\"first name\"")},
                     {QStringLiteral("nazwisko"), QStringLiteral("\"surname\"")},
                     {QStringLiteral("notatnik"), QStringLiteral("\"notepad\"")},
                     {QStringLiteral("kategoria"), QStringLiteral("\"category\"")},
                     {QStringLiteral("data"), QStringLiteral("\"date\"")}};
    t.amount = QStringLiteral("amount");
    t.limit = QStringLiteral("limit");
    return t;
}

// Adds the four button tips to a set that is otherwise finished. Both languages get the same tips,
// so they are written here once; a tip set in polish() or english() would be overwritten.
DevededuTexts withTips(DevededuTexts t)
{
    t.archiveTip = QStringLiteral("Archiwuje bazę danych na dyskietkę lub na dysk");
    t.restoreTip = QStringLiteral("Odtwarza bazę danych z dyskietki lub dysku");
    t.compactTip = QStringLiteral("Porządkuje bazę danych, defragmentuje");
    t.repairTip = QStringLiteral("Naprawia bazę danych uszkodzoną przy nieoczekiwanym przerwaniu działania sprzętu");
    return t;
}

}  // namespace

namespace {

// The tables the user knows by what they hold; every other is the program's own.
constexpr std::pair<const char*, QString DevededuTexts::*> UserTables[] = {
    {"transakcje", &DevededuTexts::entriesTable},
    {"zaplanowane", &DevededuTexts::plannedEntriesTable},
    {"wewnetrzne", &DevededuTexts::transfersTable},
    {"zaplanowanewewnetrzne", &DevededuTexts::plannedTransfersTable},
    {"konta", &DevededuTexts::accountsTable},
    {"kategorie", &DevededuTexts::categoriesTable},
    {"kontrahent", &DevededuTexts::counterpartiesTable},
    {"szablony", &DevededuTexts::entryTemplatesTable},
    {"szablonywewnetrzne", &DevededuTexts::transferTemplatesTable},
};

// The program's own tables, each alone.
constexpr std::pair<const char*, QString DevededuTexts::*> ProgramTables[] = {
    {"setup", &DevededuTexts::settingsTable},
    {"wersjabazy", &DevededuTexts::versionTable},
    {"pytania", &DevededuTexts::questionsTable},
    {"kreatorwtoku", &DevededuTexts::wizardMarkTable},
    {"jezyki", &DevededuTexts::interfaceTextsTable},
    {"imieniny", &DevededuTexts::nameDaysTable},
    {"kreatorkategorie", &DevededuTexts::wizardCategorySetsTable},
};

// The words of `table` in `words`, else null.
const QString* wordsIn(const auto& words, const DevededuTexts& texts, const QString& table)
{
    // Goes through the list until a name fits. The parameter is `auto`, as the two lists have
    // different lengths and so are of different types. The pair gives a pointer to a member, which
    // is applied to the set passed in, so one list serves both languages.
    for (const auto& [name, member] : words) {
        // Compares letter by letter, with case: "Konta" does not match "konta".
        if (table == QLatin1String(name))
            return &(texts.*member);
    }
    // Null lets the caller try the next list; an empty text could not be told from a field that
    // was left unset.
    return nullptr;
}

}  // namespace

// True for every table that is not among the nine in UserTables. That includes the tables of kept
// totals and any name unknown here, so the answer does not prove that the table exists.
bool IsProgramTable(const QString& table)
{
    return std::none_of(std::begin(UserTables), std::end(UserTables),
                        [&](const auto& user) { return table == QLatin1String(user.first); });
}

// Looks for the words from the most particular to the most general: the user's tables, the
// program's own, the kept totals, then a general text, so it finds something for any name. With
// `together`, "setup" gives programTables; without it, settingsTable. The reference points into
// `texts`, which therefore must not be a temporary.
const QString& TableInUserWords(const DevededuTexts& texts, const QString& table, bool together)
{
    if (const QString* words = wordsIn(UserTables, texts, table))
        return *words;
    // With `together` the list of single tables is passed over, so that the program's own tables
    // all get the same words and can be counted as one.
    if (const QString* words = together ? nullptr : wordsIn(ProgramTables, texts, table))
        return *words;
    const auto& totals = AccountTotalsSchema();
    // The schema of the totals may hold objects of other types, so the type is compared as well as
    // the name. This test comes after both lists and applies with and without `together`.
    if (std::any_of(totals.begin(), totals.end(), [&](const SchemaObject& object) {
            return object.type == QLatin1String("table") && object.name == table;
        }))
        return texts.keptTotals;
    // Reached by a name found nowhere above. Without `together` the text does not say which table
    // it is, which is why TableInList() adds the name.
    return together ? texts.programTables : texts.programTable;
}

// Gives the words for a list in which each table has a line of its own. The words that several
// tables share get the table's name after them, or the lines could not be told apart.
QString TableInList(const DevededuTexts& texts, const QString& table)
{
    const QString& words = TableInUserWords(texts, table, false);
    // Compares addresses, not texts: the question is which field was chosen, and two fields could
    // hold equal words. It works because TableInUserWords() returns a reference into this same
    // set. Both values go into one arg() call, so a % in the first is not taken for a marker.
    return &words == &texts.keptTotals || &words == &texts.programTable ? QStringLiteral("%1 (%2)").arg(words, table)
                                                                        : words;
}

// Picks the form by the Polish rule, which also does for English as long as few and many read
// alike there. Examples: 1 gives one; 2, 4, 22 and 102 give few; 0, 5, 12, 21 and 112 give many.
// It only picks: the marker for the count is still unfilled in the text returned.
const QString& ForCount(const CountedText& text, qint64 count)
{
    // Only 1 itself takes the first form; 21 and 101 also end in 1 but fall through to many.
    if (count == 1)
        return text.one;
    // The last digit decides, except from 12 to 14, for which the last two digits are needed: 112
    // gives 2 and 12.
    const qint64 units = count % 10, tens = count % 100;
    // 22 has the last digit 2 and the last two 22, which is outside 12 to 14: few. 13 has the last
    // digit 3 but lies inside: many.
    return units >= 2 && units <= 4 && (tens < 12 || tens > 14) ? text.few : text.many;
}

// Gives the set for a language: 1 is Polish and any other number English, so an unknown number
// still gets a full set.
const DevededuTexts& DevededuTextsFor(int editionLanguage)
{
    // Both sets are built at the first call, whichever is asked for, and live until the program
    // ends. DataFileCommands keeps only a reference to its texts, so a set built anew for each
    // call would be gone while still in use.
    static const DevededuTexts polishTexts = withTips(polish());
    static const DevededuTexts englishTexts = withTips(english());
    return editionLanguage == 1 ? polishTexts : englishTexts;
}

}  // namespace brivna
