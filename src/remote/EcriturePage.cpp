#include "remote/EcriturePage.h"

#include "remote/ModSysteme.h"

#include <cstring>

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

// The characters the entity step may change on their own: the quote and
// the nul of ASCII, and any beyond it.
bool ChangeeSeule(char16_t c) { return c >= 0x80 || c == u'\'' || c == u'\0'; }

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

void EcriturePage::Balise(QStringView texte) {
  if (m_entites) EncoderEntites(*this, texte);
  else Texte(texte);
}

void EcriturePage::HtmlConverti(QStringView valeur) {
  QString echappee;
  EcriturePage(echappee).Html(valeur);
  EncoderEntites(*this, echappee);
}

void EcriturePage::Html(QStringView valeur) {
  const qsizetype debut = m_taille;
  for (qsizetype i = 0; i < valeur.size(); ++i) {
    const char16_t c = valeur[i].unicode();
    if (const char16_t* echappe = EchappementHtml(c)) {
      Texte(QStringView(echappe));
    } else if (m_entites && c == u'=' && i >= 6 && valeur.mid(i - 6, 6) == u"harset") {
      // The one rule of the step that reads more than a character.
      m_taille = debut;
      HtmlConverti(valeur);
      return;
    } else if (const char* entite = m_entites && ChangeeSeule(c) ? EntitePage(c) : nullptr) {
      Ascii(QByteArrayView(entite));
    } else {
      Caractere(c);
    }
  }
}

void EcriturePage::Html(QByteArrayView utf8) {
  // Each byte makes at most seven characters ("&acute;"), a two-byte letter
  // at most eight ("&eacute;").
  Place(7 * utf8.size());
  const qsizetype debut = m_taille;
  const auto* o = reinterpret_cast<const uchar*>(utf8.data());
  const auto* const fin = o + utf8.size();
  while (o < fin) {
    const uchar octet = *o;
    if (octet < 0x80) {
      if (const char16_t* echappe = EchappementHtml(char16_t(octet))) {
        while (*echappe) m_debut[m_taille++] = *echappe++;
      } else if (m_entites && octet == '=' && o - reinterpret_cast<const uchar*>(utf8.data()) >= 6 &&
                 std::memcmp(o - 6, "harset", 6) == 0) {
        // The one rule of the step that reads more than a character.
        m_taille = debut;
        HtmlConverti(QString::fromUtf8(utf8));
        return;
      } else if (const char* entite = m_entites && ChangeeSeule(octet) ? EntitePage(char16_t(octet)) : nullptr) {
        while (*entite) m_debut[m_taille++] = char16_t(*entite++);
      } else {
        m_debut[m_taille++] = char16_t(octet);
      }
      ++o;
    } else if (octet >= 0xC2 && octet <= 0xDF && o + 1 < fin && (o[1] & 0xC0) == 0x80) {
      // The accented letters of French names: two bytes, never escaped.
      const char16_t c = char16_t(((octet & 0x1F) << 6) | (o[1] & 0x3F));
      if (const char* entite = m_entites ? EntitePage(c) : nullptr) {
        while (*entite) m_debut[m_taille++] = char16_t(*entite++);
      } else {
        m_debut[m_taille++] = c;
      }
      o += 2;
    } else {
      // Any other sequence, well formed or not, as its decoding gives it.
      m_taille = debut;
      Html(QString::fromUtf8(utf8));
      return;
    }
  }
}

void EcriturePage::OctetUrl(uchar o) {
  // The room is made by the caller: three characters a byte.
  static constexpr char16_t kHex[] = u"0123456789ABCDEF";
  const bool garde = (o >= 'a' && o <= 'z') || (o >= 'A' && o <= 'Z' && o != 'Q') || (o >= '0' && o <= '9') ||
                     o == '-' || o == '.' || o == '_' || o == '~';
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
      const QByteArray utf8 = valeur.toUtf8();
      Place(3 * utf8.size());
      for (const char o : utf8) OctetUrl(uchar(o));
      return;
    }
  }
  Place(3 * valeur.size());
  for (const QChar c : valeur) OctetUrl(uchar(c.unicode()));
}

void EcriturePage::Url(QByteArrayView utf8) {
  // A text that is not plain ASCII goes through its decoding, as the value
  // itself would (a broken sequence becomes the replacement character).
  if (!EstAscii(utf8)) {
    Url(QString::fromUtf8(utf8));
    return;
  }
  Place(3 * utf8.size());
  for (const char o : utf8) OctetUrl(uchar(o));
}

}  // namespace remote
