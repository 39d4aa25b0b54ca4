#pragma once
// The HTML pages the program prints from the temporary folder (the
// calendar's print-outs, an event's sheet): the file's name, its writing and
// the wait for the page before its print preview opens.
//
// A page is written line by line, every line ended by CR LF, as 8-bit text
// without a character-set declaration. Every character beyond ASCII is
// written as a character reference ("&#233;"): the file stays plain
// Windows-1252 text, and a reader that takes an undeclared page for UTF-8
// (the print layer's) shows the same letters as one that takes it for the
// code page. Characters outside the code page are kept as well.

#include <QByteArray>
#include <QString>
#include <QStringList>

class QWidget;

namespace PageImprimee {

inline const QString kMessageConstitution = QStringLiteral("Problème durant la constitution du fichier à imprimer");
inline const QString kMessageEcriture = QStringLiteral("Le fichier à imprimer ne peut pas être écrit : ");

struct Reglages {
  // How long a page may take to be ready: 51 waits of 100 ms (tests and
  // benches set 0).
  int delaiMs = 5100;
  static Reglages& Courants();
};

// A text of the data (names, texts typed or imported) as HTML text: &, < and >
// escaped, everything else as it is.
QString Echapper(const QString& texte);

// The file of the temporary folder to write: "Brennix.html" when it is free
// or its old copy can be deleted, else "Brennix2.html" on the same rule, else
// "Brennix3.html" (its old copy deleted when it can be).
QString ChoisirFichier();

// The lines as the file holds them.
QByteArray Octets(const QStringList& lignes);
// One line as the file holds it, CR LF included, at the end of octets.
void AjouterLigne(QByteArray& octets, QStringView ligne);
// Writes the lines into the file, replacing it whole; false when it cannot
// be written (nothing half-written is left under its name).
bool Ecrire(const QString& chemin, const QStringList& lignes);
// The same with the file's bytes already made (Octets).
bool Ecrire(const QString& chemin, const QByteArray& octets);

// Loads the file into the print layer and, once the page is ready, opens its
// print preview over parent. A page not ready in time shows
// kMessageConstitution and no preview; false then.
bool MontrerApercu(const QString& chemin, QWidget* parent);

// Chooses the file, writes the lines and shows the preview; a file that
// cannot be written shows kMessageEcriture with its path. The file's path,
// empty when none was written.
QString Imprimer(const QStringList& lignes, QWidget* parent);

}  // namespace PageImprimee
