#pragma once
// Reading the head of a text file to import, line by line, without reading
// the rest: the file is in the ANSI code page (Windows-1252), a line ends at
// a CR or a CR LF pair, a lone LF stays inside its line (the rule of
// core/Fichiers). And the copy of a file whose lines end in LF alone.

#include <QByteArray>
#include <QFile>
#include <QString>

namespace Reprise {

class LecteurLignes {
 public:
  // False from Ouvert() when the file is missing or cannot be read.
  explicit LecteurLignes(const QString& chemin);
  bool Ouvert() const { return m_ouvert; }
  // True once every line has been read.
  bool Fin();
  // The next line without its end. A line longer than limite characters
  // comes back with its first limite + 1 characters only, and the reader then
  // stands inside it: the caller stops there (its rest is never read).
  QString Suivante(qsizetype limite);
  // How much of the file has been read, from 0 to 1 (1 for an empty file).
  double Part() const;

 private:
  bool Remplir();
  QFile m_fichier;
  QByteArray m_tampon;
  qsizetype m_position = 0;
  qint64 m_taille;  // of the next block
  bool m_ouvert = false;
};

// Writes beside nothing but destination: the bytes of source with every LF
// that does not follow a CR turned into CR LF; CR LF pairs and lone CRs stay,
// and a CR LF ends the copy when the source does not end with a line end.
// The destination is replaced whole or left as it was. False when the source
// cannot be read or the destination cannot be written.
enum class EchecCopie { Aucun, Source, Destination };
EchecCopie CopierEnCRLF(const QString& source, const QString& destination);

}  // namespace Reprise
