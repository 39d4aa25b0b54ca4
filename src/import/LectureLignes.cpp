/*
 * Guesses a text file's encoding from its head, then hands out its lines from a buffer that is
 * refilled when it runs dry. Suivante gathers the raw bytes of one line, across as many blocks as
 * it takes, and decodes them once at the end, so a character split between two blocks stays whole.
 * m_position marks the first unread byte of m_tampon, and Remplir drops the bytes before it.
 */
#include "import/LectureLignes.h"

#include "core/Ansi.h"

#include <cstring>

namespace Reprise {

namespace {
// The head of a file is read in small blocks first, since a preview needs a
// few kilobytes; later blocks grow to kBloc.
constexpr qint64 kPremierBloc = 4 * 1024;
constexpr qint64 kBloc = 256 * 1024;
constexpr qint64 kOctetsDetection = 1024 * 1024;

bool CommenceParBom(const QByteArray& octets) { return octets.startsWith("\xEF\xBB\xBF"); }

// Valid UTF-8 up to the end of octets; a sequence cut by the end counts.
bool EstUtf8(const QByteArray& octets) {
  const auto* p = reinterpret_cast<const unsigned char*>(octets.constData());
  const qsizetype n = octets.size();
  for (qsizetype i = 0; i < n;) {
    const unsigned char c = p[i];
    if (c < 0x80) {
      ++i;
      continue;
    }
    int suite;
    unsigned char min = 0x80, max = 0xBF;  // bounds of the second byte
    // A lead byte fixes how many bytes follow; 80 to C1 and F5 to FF cannot start a sequence.
    // Accented Windows-1252 text tends to fail here or just below: E9 followed by a blank asks for
    // two continuation bytes, and 20 is not one.
    if (c >= 0xC2 && c <= 0xDF) suite = 1;
    else if (c >= 0xE0 && c <= 0xEF) {
      suite = 2;
      // The narrower second byte refuses overlong forms (E0, F0), surrogates (ED) and code points
      // above 10FFFF (F4).
      if (c == 0xE0) min = 0xA0;
      if (c == 0xED) max = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      suite = 3;
      if (c == 0xF0) min = 0x90;
      if (c == 0xF4) max = 0x8F;
    } else {
      return false;
    }
    for (int k = 1; k <= suite; ++k) {
      if (i + k >= n) return true;  // cut by the bound
      const unsigned char s = p[i + k];
      if (k == 1 ? (s < min || s > max) : (s < 0x80 || s > 0xBF)) return false;
    }
    i += suite + 1;
  }
  return true;
}

QString Replie(const QString& nom) { return nom.toUpper().remove(u' ').remove(u'-').remove(u'_'); }

}  // namespace

Encodage DetecterEncodage(const QString& chemin) {
  QFile fichier(chemin);
  if (!fichier.open(QIODevice::ReadOnly)) return Encodage::Windows1252;
  const QByteArray tete = fichier.read(kOctetsDetection);
  if (CommenceParBom(tete)) return Encodage::Utf8;
  return EstUtf8(tete) ? Encodage::Utf8 : Encodage::Windows1252;
}

QString NomEncodage(Encodage encodage) {
  return encodage == Encodage::Utf8 ? QStringLiteral("UTF-8") : QStringLiteral("Windows-1252");
}

bool LireNomEncodage(const QString& nom, Encodage* encodage) {
  const QString cle = Replie(nom);
  if (cle == u"UTF8") {
    *encodage = Encodage::Utf8;
    return true;
  }
  if (cle == u"WINDOWS1252" || cle == u"CP1252" || cle == u"ANSI") {
    *encodage = Encodage::Windows1252;
    return true;
  }
  return false;
}

LecteurLignes::LecteurLignes(const QString& chemin, Encodage encodage)
    : m_fichier(chemin), m_taille(kPremierBloc), m_encodage(encodage) {
  m_ouvert = m_fichier.open(QIODevice::ReadOnly);
}

bool LecteurLignes::Remplir() {
  if (!m_ouvert) return false;
  m_tampon.remove(0, m_position);
  m_position = 0;
  const QByteArray bloc = m_fichier.read(m_taille);
  if (bloc.isEmpty()) return false;
  m_tampon += bloc;
  m_taille = std::min(m_taille * 2, kBloc);
  // The mark is looked for once, as soon as three bytes are there, and is skipped whatever the
  // encoding chosen.
  if (m_debut && m_tampon.size() >= 3) {
    m_debut = false;
    if (CommenceParBom(m_tampon)) m_position = 3;
  } else if (m_debut && m_fichier.atEnd()) {
    m_debut = false;
  }
  return true;
}

bool LecteurLignes::Fin() {
  if (m_position < m_tampon.size()) return false;
  // A file holding just the mark fills the buffer yet leaves nothing to read, hence the second
  // test.
  return !Remplir() || m_position >= m_tampon.size();
}

QString LecteurLignes::Decoder(const QByteArray& octets) const {
  return m_encodage == Encodage::Utf8 ? QString::fromUtf8(octets) : Ansi::Decoder(octets);
}

QString LecteurLignes::Suivante(qsizetype limite) {
  QByteArray ligne;
  for (;;) {
    if (m_position >= m_tampon.size() && !Remplir()) break;
    const char* debut = m_tampon.constData() + m_position;
    const qsizetype reste = m_tampon.size() - m_position;
    qsizetype longueur = 0;
    while (longueur < reste && debut[longueur] != '\r' && debut[longueur] != '\n') ++longueur;
    const bool finDeLigne = longueur < reste;
    // Room left up to limite + 1 bytes. With limite 10, a line of 10 bytes comes back whole, while
    // one of 11 returns at once with its line end still unread.
    const qsizetype place = limite + 1 - ligne.size();
    if (longueur >= place) {
      ligne.append(debut, place);
      m_position += place;
      return Decoder(ligne);
    }
    ligne.append(debut, longueur);
    m_position += longueur;
    if (!finDeLigne) continue;
    const char fin = m_tampon.at(m_position);
    ++m_position;
    // A LF right after a CR belongs to the same line end, also across blocks.
    if (fin == '\r') {
      // Remplir moves m_position back to 0, so the test for the LF must read it afresh.
      if (m_position >= m_tampon.size()) Remplir();
      if (m_position < m_tampon.size() && m_tampon.at(m_position) == '\n') ++m_position;
    }
    break;
  }
  return Decoder(ligne);
}

double LecteurLignes::Part() const {
  // The size read once: the part is asked at every record.
  if (m_tailleFichier < 0) m_tailleFichier = m_fichier.size();
  const qint64 taille = m_tailleFichier;
  if (!m_ouvert || taille <= 0) return 1.0;
  // Bytes still waiting in the buffer do not count as read: at file position 4096 with 1000
  // unread, this gives 3096.
  const qint64 lu = m_fichier.pos() - (m_tampon.size() - m_position);
  return std::clamp(static_cast<double>(lu) / static_cast<double>(taille), 0.0, 1.0);
}

}  // namespace Reprise
