#pragma once
// Protection of the secrets kept in the settings texts (passwords, calendar
// tokens): authenticated encryption under a key that lives outside the
// database, in the key file of the product data folder. Anyone who reads the
// table (a report, an export, the SQL console) sees only the protected form.

#include <QString>

// The protected stored form: a marked text without line break and without "§".
QString ProtegerParametre(const QString& valeur);

// The plain value of a protected form; a text without the mark is returned
// unchanged, so that values stored in the clear earlier still read. A
// protected value that cannot be opened (another key) gives the empty text.
QString DeprotegerParametre(const QString& stocke);

// The key file: created on first use, readable by its owner only. A team that
// shares a database shares this file too.
QString FichierCleParametres();
