#pragma once
// A growable text buffer for building long texts piece by piece: it keeps a
// buffer larger than its content and grows it by whole chunks, so that adding
// text copies only the text added. Sizes are in UTF-16 characters; the buffer
// counts them in bytes, two a character, within 32-bit signed limits.

#include <QString>

class cStringBuilder {
 public:
  // Error numbers of the members that refuse their arguments.
  static constexpr int Reussi = 0;
  static constexpr int ErreurDepassement = 6;      // overflow
  static constexpr int ErreurIndiceHorsLimites = 9;  // subscript out of range

  int Length() const { return int(m_longueur / 2); }
  int Capacity() const { return int(m_capacite / 2); }
  int ChunkSize() const { return int(m_pas / 2); }
  // Sets the growth step; below 1 character or beyond 32-bit bytes it is
  // refused with ErreurDepassement and the step stays.
  int ChunkSize(qint64 caracteres);

  // The content; the empty text when there is none.
  QString ToString() const;
  // Replaces the whole content; the empty text empties the buffer too.
  void TheString(const QString& texte);
  // Empties content and buffer; the step stays.
  void Clear();

  void Append(const QString& texte);
  void AppendByVal(QString texte) { Append(texte); }
  // The text, then CR LF.
  void AppendNL(const QString& texte);

  // Inserts at a position counted from 0, from 0 to Length(); otherwise
  // ErreurIndiceHorsLimites and nothing changes.
  int Insert(int position, const QString& texte);
  int InsertByVal(int position, QString texte) { return Insert(position, texte); }
  // Removes nombre characters at a position counted from 0; out of the
  // content: ErreurIndiceHorsLimites and nothing changes.
  int Remove(int position, int nombre);

  // Position counted from 1 of the first occurrence wholly within the content,
  // searching from debut (counted from 1; below 1 from the start); mode 0
  // exact, 1 ignoring case; 0 when there is none.
  int Find(const QString& texte, int debut = 1, int mode = 0) const;

  // Gives back the whole chunks that the content does not need but one.
  void HeapMinimize();

 private:
  void GrandirPour(qint64 octets);
  void Copier(qint64 octetDestination, const QString& texte);

  QString m_tampon;  // exactly m_capacite / 2 characters
  qint64 m_longueur = 0;
  qint64 m_capacite = 0;
  qint64 m_pas = 16384;
};
