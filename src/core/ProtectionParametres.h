#pragma once
// Protection of the secrets kept in the settings texts (passwords, calendar
// tokens): authenticated encryption under a key that lives outside the
// database, in the key file of the product data folder. Anyone who reads the
// table (a report, an export, the SQL console) sees only the protected form.

#include <QString>
#include <optional>

// The protected stored form: a marked text without line break and without
// "§"; nothing when the key cannot be had. The key file is made here, when
// it is missing; a damaged one is set aside under another name first, never
// overwritten, so that it can still be looked at.
std::optional<QString> ProtegerParametre(const QString& valeur);

// Whether the stored text is a protected form.
bool EstProtege(const QString& stocke);

// The plain value of a stored text: a text without the mark is returned
// unchanged, so that values stored in the clear earlier still read; nothing
// for a protected value that cannot be opened (key file missing, damaged or
// of another installation). Reading never makes a key.
std::optional<QString> OuvrirParametre(const QString& stocke);

// The plain value, or the empty text when it cannot be opened.
QString DeprotegerParametre(const QString& stocke);

// The key file: readable by its owner only. A team that shares a database
// shares this file too.
QString FichierCleParametres();
