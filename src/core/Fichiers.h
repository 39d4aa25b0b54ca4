#pragma once
// Small file work of the program: its own text files (caches, state files,
// logs) in UTF-8 with lines ended by CR LF, temporary names and the
// company-list caches. Files from before, in the Windows code page, still
// read. Files exchanged with other programs (exports, mail) are written by
// their own code in the encoding those programs expect.

#include <QString>
#include <optional>

namespace Fichiers {

// Writes texte and CR LF. Mode 1 appends (the file is created when missing);
// mode 0 deletes an existing file first; any other mode replaces the content.
// False when the file cannot be written.
// The whole text goes out in one write on a file opened for appending, so
// that lines appended at the same moment by several processes (the journal
// and the logs beside a shared database) never mix.
// An HTML page written from the start begins with the UTF-8 byte-order mark.
bool EcrireFichier(const QString& chemin, const QString& texte, int mode);

// The bytes of a text in our files (UTF-8), and a file's bytes back as text:
// UTF-8 (a byte-order mark dropped) or, line by line where the bytes are not
// UTF-8, the Windows code page a file from before was written in.
QByteArray EncoderTexte(const QString& texte);
QString DecoderTexte(const QByteArray& octets);

// The file replaced whole or not at all (written beside it, then renamed in
// its place), for files another process or a view may read at any moment:
// a reader finds the former content or the new one, never a part.
bool RemplacerFichier(const QString& chemin, const QByteArray& octets);
// The same for a text, written as EcrireFichier writes it.
bool RemplacerTexte(const QString& chemin, const QString& texte);

// The whole file as its lines joined by CR LF, without a line end after the
// last line; a line ends at CR LF or at a lone CR, a lone LF stays inside it.
// Never fails: a missing or unreadable file gives the empty text.
QString LireFichier(const QString& chemin);

// The first 200000 bytes of the file at most, line ends included. A missing
// file in an existing folder reads as empty; nothing when the file cannot be
// opened (missing folder, no right, held by another program).
inline constexpr qint64 kTailleMaxContenu = 200000;
std::optional<QString> LireContenu(const QString& chemin);

// Copies the source's bytes, block by block, into the destination, which is
// emptied first. False only when the source does not exist (no destination
// is made then); any later failure ends the copy silently, the destination
// holding what was copied so far.
bool CopierFichier(const QString& source, const QString& destination);

// A free temporary file name: the private temporary folder
// (Chemins::DossierTemporairePrive), ended by "/", and "tmp<n>.<extension>"
// with the smallest n (from 0) naming no existing file. The file is not
// created. Nothing when tmp0 to tmp32767 all exist or the folder is refused.
struct NomTemporaire {
  QString dossier;
  QString nom;
  QString Chemin() const { return dossier + nom; }
};
std::optional<NomTemporaire> FichierTemp(const QString& extension);

// Cache file of the company tree for a display mode (0 to 4), in the PJ
// folder of the database: "Cache- 1SC.txt" for mode 1 when sub-categories
// are shown (Principale::SousCat()), "Cache- <mode>.txt" otherwise.
QString FichierCacheListe(int mode);

// Deletes the six cache files of the company tree, so that its next display
// in any mode is built from the database. A file that cannot be deleted
// stays; nothing is reported.
void ViderCache();

}  // namespace Fichiers
