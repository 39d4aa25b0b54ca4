#pragma once
// Reading a text file to import, line by line, without reading more than the
// caller asks for: a line ends at a CR, a LF or a CR LF pair, whatever their
// mix; the bytes are decoded as UTF-8 or as the ANSI code page
// (Windows-1252), the encoding being read from the file when not chosen.

#include <QByteArray>
#include <QFile>
#include <QString>

namespace Reprise {

enum class Encodage { Utf8, Windows1252 };

// The encoding of a file as other programs write it: a UTF-8 byte order
// mark, else UTF-8 when the first megabyte is valid UTF-8 (a sequence cut by
// that bound counts as valid; plain ASCII is valid UTF-8), else
// Windows-1252. Windows-1252 for a file that cannot be read.
Encodage DetecterEncodage(const QString& chemin);
// "UTF-8" / "Windows-1252": the names the import screen shows and reads back.
QString NomEncodage(Encodage encodage);
// The encoding of a name shown on the screen (case and blanks ignored,
// "ANSI", "CP1252", "UTF8" also understood); nothing for another text.
bool LireNomEncodage(const QString& nom, Encodage* encodage);

class LecteurLignes {
 public:
  // False from Ouvert() when the file is missing or cannot be read. A UTF-8
  // byte order mark at the start of the file is passed over.
  LecteurLignes(const QString& chemin, Encodage encodage);
  bool Ouvert() const { return m_ouvert; }
  // True once every line has been read.
  bool Fin();
  // The next line without its end. A line longer than limite bytes comes
  // back with its first limite + 1 bytes only, and the reader then stands
  // inside it: the caller stops there (its rest is never read).
  QString Suivante(qsizetype limite);
  // How much of the file has been read, from 0 to 1 (1 for an empty file).
  double Part() const;

 private:
  bool Remplir();
  QString Decoder(const QByteArray& octets) const;
  QFile m_fichier;
  QByteArray m_tampon;
  qsizetype m_position = 0;
  qint64 m_taille;  // of the next block
  Encodage m_encodage;
  bool m_ouvert = false;
  mutable qint64 m_tailleFichier = -1;  // read at the first Part()
  bool m_debut = true;
};

}  // namespace Reprise
