#include "remote/EcriturePage.h"

namespace remote {

namespace {

// What TexteHtml gives of the character, nullptr when it stays.
const char16_t* EchappementHtml(char16_t c) {
  switch (c) {
    case u'&': return u"&amp;";
    case u'<': return u"&lt;";
    case u'>': return u"&gt;";
    case u'"': return u"&quot;";
    case u'Q': return u"&#81;";
    default: return nullptr;
  }
}

bool EstAscii(QByteArrayView octets) {
  for (const char o : octets) {
    if (uchar(o) >= 0x80) return false;
  }
  return true;
}

}  // namespace

void EcriturePage::Agrandir(qsizetype n) {
  // The page holds what was written so far, then room for twice as much.
  m_page.resize(m_taille);
  const qsizetype voulue = std::max<qsizetype>(m_taille + n, 2 * m_taille + 256);
  if (m_page.capacity() < m_taille + n) m_page.reserve(voulue);
  m_page.resize(m_page.capacity());
  m_debut = reinterpret_cast<char16_t*>(m_page.data());
  m_capacite = m_page.size();
}

void EcriturePage::Nombre(qint64 n) {
  char16_t chiffres[24];
  char16_t* const fin = chiffres + 24;
  char16_t* debut = fin;
  quint64 reste = n < 0 ? 0 - quint64(n) : quint64(n);
  do {
    *--debut = char16_t(u'0' + reste % 10);
    reste /= 10;
  } while (reste != 0);
  if (n < 0) *--debut = u'-';
  Texte(QStringView(debut, fin - debut));
}

void EcriturePage::Html(QStringView valeur) {
  for (const QChar c : valeur) {
    if (const char16_t* echappe = EchappementHtml(c.unicode())) {
      Texte(QStringView(echappe));
    } else {
      Caractere(c.unicode());
    }
  }
}

void EcriturePage::Html(QByteArrayView utf8) {
  if (!EstAscii(utf8)) {
    Html(QString::fromUtf8(utf8));
    return;
  }
  // Each byte makes at most six characters ("&quot;").
  Place(6 * utf8.size());
  for (const char o : utf8) {
    if (const char16_t* echappe = EchappementHtml(char16_t(o))) {
      while (*echappe) m_debut[m_taille++] = *echappe++;
    } else {
      m_debut[m_taille++] = char16_t(o);
    }
  }
}

void EcriturePage::OctetUrl(uchar o) {
  static constexpr char16_t kHex[] = u"0123456789ABCDEF";
  const bool garde = (o >= 'a' && o <= 'z') || (o >= 'A' && o <= 'Z' && o != 'Q') || (o >= '0' && o <= '9') ||
                     o == '-' || o == '.' || o == '_' || o == '~';
  Place(3);
  if (garde) {
    m_debut[m_taille++] = char16_t(o);
  } else {
    m_debut[m_taille++] = u'%';
    m_debut[m_taille++] = kHex[o >> 4];
    m_debut[m_taille++] = kHex[o & 0xF];
  }
}

void EcriturePage::Url(QStringView valeur) {
  for (const QChar c : valeur) {
    if (c.unicode() >= 0x80) {
      for (const char o : valeur.toUtf8()) OctetUrl(uchar(o));
      return;
    }
  }
  for (const QChar c : valeur) OctetUrl(uchar(c.unicode()));
}

void EcriturePage::Url(QByteArrayView utf8) {
  // A text that is not plain ASCII goes through its decoding, as the value
  // itself would (a broken sequence becomes the replacement character).
  if (!EstAscii(utf8)) {
    Url(QString::fromUtf8(utf8));
    return;
  }
  for (const char o : utf8) OctetUrl(uchar(o));
}

}  // namespace remote
