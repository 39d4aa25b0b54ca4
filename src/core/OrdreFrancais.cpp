#include "core/OrdreFrancais.h"

#include <algorithm>
#include <cstring>
#include <sqlite3.h>

namespace OrdreFrancais {

namespace {

// The letters of a character of Latin-1 and of the French letters beyond
// it; nullptr for a character that sorts as itself.
const char* Lettres(char32_t c) {
  static const char* const kLatin1[64] = {
      "a", "a", "a", "a", "a", "a", "ae", "c", "e", "e", "e", "e", "i", "i", "i", "i",   // C0-CF
      "d", "n", "o", "o", "o", "o", "o", nullptr, "o", "u", "u", "u", "u", "y", "th", "ss",  // D0-DF
      "a", "a", "a", "a", "a", "a", "ae", "c", "e", "e", "e", "e", "i", "i", "i", "i",   // E0-EF
      "d", "n", "o", "o", "o", "o", "o", nullptr, "o", "u", "u", "u", "u", "y", "th", "y",   // F0-FF
  };
  if (c >= 0xC0 && c <= 0xFF) return kLatin1[c - 0xC0];
  switch (c) {
    case 0x152: case 0x153: return "oe";
    case 0x160: case 0x161: return "s";
    case 0x17D: case 0x17E: return "z";
    case 0x178: return "y";
    default: return nullptr;
  }
}

// Walks a text letter by letter: ASCII letters in lower case, accented
// letters as their letters, any other character after every ASCII one.
class Curseur {
 public:
  Curseur(const char* texte, int longueur) : m_o(reinterpret_cast<const unsigned char*>(texte)), m_n(longueur) {}

  // The next unit, -1 at the end.
  int Suivant() {
    if (m_attente) return std::exchange(m_attente, 0);
    if (m_i >= m_n) return -1;
    const unsigned char c = m_o[m_i];
    if (c < 0x80) {
      ++m_i;
      return c >= 'A' && c <= 'Z' ? c + 32 : c;
    }
    const char32_t point = Decoder();
    if (const char* lettres = Lettres(point)) {
      m_attente = static_cast<unsigned char>(lettres[1]);
      return static_cast<unsigned char>(lettres[0]);
    }
    return 0x100 + int(point);
  }

 private:
  char32_t Decoder() {
    const unsigned char c = m_o[m_i];
    const int longueur = c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    char32_t point = c & (0x3F >> (longueur - 1));
    int i = m_i + 1;
    for (; i < m_i + longueur && i < m_n && (m_o[i] & 0xC0) == 0x80; ++i) point = point << 6 | (m_o[i] & 0x3F);
    m_i = i;
    return point;
  }

  const unsigned char* m_o;
  int m_n;
  int m_i = 0;
  int m_attente = 0;
};

int Collation(void*, int longueurA, const void* a, int longueurB, const void* b) {
  return Comparer(static_cast<const char*>(a), longueurA, static_cast<const char*>(b), longueurB);
}

}  // namespace

int Comparer(const char* a, int longueurA, const char* b, int longueurB) {
  // The ASCII bytes both texts begin with give both walks the same letters
  // and leave the bytes equal so far: the walk starts after them (a sort
  // compares mostly names of one category, or of one first word).
  const int commun = std::min(longueurA, longueurB);
  int debut = 0;
  while (debut < commun && a[debut] == b[debut] && static_cast<unsigned char>(a[debut]) < 0x80) ++debut;
  Curseur x(a + debut, longueurA - debut), y(b + debut, longueurB - debut);
  for (;;) {
    const int u = x.Suivant();
    const int v = y.Suivant();
    if (u != v) return u < v ? -1 : 1;
    if (u < 0) break;
  }
  const int ordre = std::memcmp(a + debut, b + debut, size_t(commun - debut));
  if (ordre != 0) return ordre;
  return longueurA - longueurB;
}

bool Declarer(sqlite3* db) {
  return sqlite3_create_collation_v2(db, "FRANCAIS", SQLITE_UTF8, nullptr, Collation, nullptr) == SQLITE_OK;
}

}  // namespace OrdreFrancais
