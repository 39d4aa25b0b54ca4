/*
 * Holds text in a QString longer than its content, kept exactly m_capacite / 2 characters long.
 * Append and Insert make room through GrandirPour, write the new characters and only then raise
 * m_longueur. What lies past m_longueur is filler or leftover text, so ToString and Find look at
 * the content alone.
 */
#include "core/cStringBuilder.h"

#include <algorithm>
#include <limits>

namespace {
constexpr qint64 kOctetsMax = std::numeric_limits<qint32>::max();
qint64 Octets(qsizetype caracteres) { return qint64(caracteres) * 2; }
}  // namespace

int cStringBuilder::ChunkSize(qint64 caracteres) {
  // At most 1073741823 characters pass, which make 2147483646 bytes. The lower bound keeps the
  // step at 2 bytes or more; with a step of 0 the loops that add m_pas until the room suffices
  // would not end.
  if (caracteres < 1 || caracteres * 2 > kOctetsMax) return ErreurDepassement;
  m_pas = caracteres * 2;
  return Reussi;
}

QString cStringBuilder::ToString() const {
  if (m_longueur == 0) return QString();
  return m_tampon.left(m_longueur / 2);
}

void cStringBuilder::TheString(const QString& texte) {
  if (texte.isEmpty()) {
    Clear();
    return;
  }
  if (m_capacite < Octets(texte.size())) {
    while (m_capacite < Octets(texte.size())) m_capacite += m_pas;
    m_tampon.resize(m_capacite / 2, u' ');
  }
  Copier(0, texte);
  m_longueur = Octets(texte.size());
}

void cStringBuilder::Clear() {
  m_tampon = QString();
  m_longueur = m_capacite = 0;
}

void cStringBuilder::Append(const QString& texte) {
  const qint64 ajout = Octets(texte.size());
  if (m_longueur + ajout > m_capacite) GrandirPour(m_longueur + ajout);
  Copier(m_longueur, texte);
  m_longueur += ajout;
}

void cStringBuilder::AppendNL(const QString& texte) {
  Append(texte);
  Append(QStringLiteral("\r\n"));
}

int cStringBuilder::Insert(int position, const QString& texte) {
  if (position < 0 || position > Length()) return ErreurIndiceHorsLimites;
  const qint64 ajout = Octets(texte.size());
  if (m_longueur + ajout > m_capacite) GrandirPour(m_longueur + ajout);
  // Taken after the growth, since resizing may move the buffer.
  QChar* debut = m_tampon.data();
  // The tail moves right over itself, so it is copied from its end.
  std::copy_backward(debut + position, debut + m_longueur / 2, debut + m_longueur / 2 + texte.size());
  Copier(Octets(position), texte);
  m_longueur += ajout;
  return Reussi;
}

int cStringBuilder::Remove(int position, int nombre) {
  if (position < 0 || nombre < 0 || qint64(position) + nombre > Length()) return ErreurIndiceHorsLimites;
  if (nombre == 0) return Reussi;
  QChar* debut = m_tampon.data();
  std::copy(debut + position + nombre, debut + m_longueur / 2, debut + position);
  m_longueur -= Octets(nombre);
  return Reussi;
}

int cStringBuilder::Find(const QString& texte, int debut, int mode) const {
  const qsizetype depart = qMax(debut, 1) - 1;
  const QStringView contenu = QStringView(m_tampon).left(m_longueur / 2);
  if (depart > contenu.size()) return 0;
  const qsizetype position =
      contenu.indexOf(texte, depart, mode == 1 ? Qt::CaseInsensitive : Qt::CaseSensitive);
  return position < 0 ? 0 : int(position + 1);
}

void cStringBuilder::HeapMinimize() {
  // Up to one step of spare room is kept: with a step of 16384, 100 bytes of content in 49152
  // shrink to 16384.
  if (m_capacite - m_longueur <= m_pas) return;
  while (m_capacite - m_longueur > m_pas) m_capacite -= m_pas;
  m_tampon.truncate(m_capacite / 2);
  m_tampon.squeeze();
}

// Rounds up to whole steps: 16386 bytes asked of an empty buffer with the default step give 32768.
void cStringBuilder::GrandirPour(qint64 octets) {
  qint64 capacite = m_capacite;
  while (capacite < octets) capacite += m_pas;
  m_tampon.resize(capacite / 2, u' ');
  m_capacite = capacite;
}

void cStringBuilder::Copier(qint64 octetDestination, const QString& texte) {
  if (texte.isEmpty()) return;
  std::copy(texte.cbegin(), texte.cend(), m_tampon.data() + octetDestination / 2);
}
