-- The tables of the data file dane/fendro.fns as the installation ships it.
-- Dates are ISO text (YYYY-MM-DD), amounts REAL rounded to the cent, kinds INTEGER.
-- Nothing here needs more than stock SQLite: no custom collation or function.
-- The builder then adds what the program keeps for speed, as the schema upgrade
-- does for an older file (core/SchemaUpgrade.cpp): the per-account totals
-- sumykont with the triggers that keep them, the indexes by category and by
-- counterparty that carry the amounts, and the indexes that read a long list a
-- page at a time in the lists' order of date and id: the entries by account,
-- category, counterparty and description, the transfers by either account and
-- by description.

CREATE TABLE transakcje (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  data TEXT NOT NULL,
  rodzaj INTEGER NOT NULL,
  przychod REAL NOT NULL DEFAULT 0,
  wydatek REAL NOT NULL DEFAULT 0,
  opis TEXT NOT NULL DEFAULT '',
  kategoria TEXT NOT NULL DEFAULT '',
  konto INTEGER NOT NULL DEFAULT 0,
  kontrahent INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE zaplanowane (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  data TEXT NOT NULL,
  rodzaj INTEGER NOT NULL,
  przychod REAL NOT NULL DEFAULT 0,
  wydatek REAL NOT NULL DEFAULT 0,
  opis TEXT NOT NULL DEFAULT '',
  kategoria TEXT NOT NULL DEFAULT '',
  konto INTEGER NOT NULL DEFAULT 0,
  kontrahent INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE wewnetrzne (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  data TEXT NOT NULL,
  kwota REAL NOT NULL DEFAULT 0,
  opis TEXT NOT NULL DEFAULT '',
  zkonta INTEGER NOT NULL,
  nakonto INTEGER NOT NULL
);

CREATE TABLE zaplanowanewewnetrzne (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  data TEXT NOT NULL,
  kwota REAL NOT NULL DEFAULT 0,
  opis TEXT NOT NULL DEFAULT '',
  zkonta INTEGER NOT NULL,
  nakonto INTEGER NOT NULL
);

CREATE TABLE konta (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  nazwa TEXT NOT NULL DEFAULT '',
  opis TEXT NOT NULL DEFAULT '',
  rodzaj INTEGER NOT NULL,
  bowinien REAL NOT NULL DEFAULT 0,
  boma REAL NOT NULL DEFAULT 0,
  "limit" REAL NOT NULL DEFAULT 0,
  datautworzenia TEXT NOT NULL
);

CREATE TABLE kategorie (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  identyfikator TEXT NOT NULL,
  kategoria TEXT NOT NULL,
  nazwa TEXT NOT NULL DEFAULT '',
  opis TEXT NOT NULL DEFAULT '',
  rodzaj INTEGER NOT NULL,
  "limit" REAL DEFAULT 0,
  oszczednosc REAL DEFAULT 0
);

CREATE TABLE kontrahent (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  skrocona TEXT NOT NULL DEFAULT '',
  opis TEXT NOT NULL DEFAULT '',
  nazwa TEXT NOT NULL DEFAULT '',
  adres TEXT NOT NULL DEFAULT '',
  miasto TEXT NOT NULL DEFAULT '',
  telefon TEXT NOT NULL DEFAULT '',
  lk TEXT NOT NULL DEFAULT '',
  bank TEXT NOT NULL DEFAULT '',
  konto TEXT NOT NULL DEFAULT ''
);

CREATE TABLE szablony (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  rodzaj INTEGER NOT NULL,
  nazwa TEXT NOT NULL DEFAULT '',
  konto INTEGER NOT NULL DEFAULT 0,
  kategoria TEXT NOT NULL DEFAULT '',
  kontrahent INTEGER NOT NULL DEFAULT 0,
  opis TEXT NOT NULL DEFAULT ''
);

CREATE TABLE szablonywewnetrzne (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  nazwa TEXT NOT NULL DEFAULT '',
  zkonta INTEGER NOT NULL DEFAULT 0,
  nakonto INTEGER NOT NULL DEFAULT 0,
  opis TEXT NOT NULL DEFAULT ''
);

CREATE TABLE setup (
  tloaktywne TEXT,
  napisyaktywne TEXT,
  przyciskiaktywne TEXT,
  etykietyaktywne TEXT,
  napisyetykietaktywne TEXT,
  listajeden TEXT,
  listadwa TEXT,
  tlonieaktywne TEXT,
  napisynieaktywne TEXT,
  autostarttikkel INTEGER DEFAULT 0,
  autostart INTEGER DEFAULT 0,
  haslo TEXT,
  notatnik TEXT,
  userid TEXT,
  hasloaktywacyjne TEXT,
  imie TEXT,
  nazwisko TEXT,
  miasto TEXT,
  ulica TEXT,
  lk TEXT,
  bank TEXT,
  konto TEXT
);

-- First schema version: the version number and the data-file access verifier.
-- The program adds the date-format columns at its first start.
CREATE TABLE wersjabazy (
  wersja INTEGER NOT NULL,
  dostep TEXT NOT NULL
);

CREATE TABLE jezyki (
  kontrolka TEXT PRIMARY KEY,
  polski TEXT,
  angielski TEXT
);

CREATE TABLE imieniny (
  dzien INTEGER NOT NULL,
  miesiac INTEGER NOT NULL,
  imiona TEXT,
  PRIMARY KEY (miesiac, dzien)
);

CREATE TABLE kreatorkategorie (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  typ INTEGER NOT NULL,
  identyfikator TEXT NOT NULL,
  kategoria TEXT NOT NULL,
  opis TEXT NOT NULL DEFAULT '',
  polski TEXT,
  angielski TEXT
);

CREATE TABLE pytania (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  pytanie TEXT,
  idpytania TEXT,
  datawyslania TEXT,
  dataodpowiedzi TEXT,
  odpowiedz TEXT
);

-- Lists, balances and reports filter and join by these; the account indexes
-- carry the amounts so that balances are read from the index alone.
CREATE INDEX transakcje_data ON transakcje (data, przychod, wydatek);
CREATE INDEX transakcje_konto ON transakcje (konto, data, przychod, wydatek);
CREATE INDEX transakcje_kontrahent ON transakcje (kontrahent);
CREATE INDEX zaplanowane_data ON zaplanowane (data);
CREATE INDEX zaplanowane_konto ON zaplanowane (konto);
CREATE INDEX zaplanowane_kategoria ON zaplanowane (rodzaj, kategoria);
CREATE INDEX zaplanowane_kontrahent ON zaplanowane (kontrahent);
CREATE INDEX wewnetrzne_data ON wewnetrzne (data);
CREATE INDEX wewnetrzne_zkonta ON wewnetrzne (zkonta, data, kwota);
CREATE INDEX wewnetrzne_nakonto ON wewnetrzne (nakonto, data, kwota);
CREATE INDEX zaplanowanewewnetrzne_data ON zaplanowanewewnetrzne (data);
CREATE INDEX zaplanowanewewnetrzne_zkonta ON zaplanowanewewnetrzne (zkonta);
CREATE INDEX zaplanowanewewnetrzne_nakonto ON zaplanowanewewnetrzne (nakonto);
CREATE INDEX konta_rodzaj ON konta (rodzaj);
CREATE INDEX kategorie_kod ON kategorie (rodzaj, identyfikator);
CREATE INDEX kreatorkategorie_typ ON kreatorkategorie (typ);
