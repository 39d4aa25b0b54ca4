#include "core/Ansi.h"

namespace Ansi {

namespace {
// Bytes 0x80 to 0x9F; the others are those of Latin-1. 0 marks the five
// bytes the code page leaves undefined, kept as the control of that number.
constexpr char16_t kPlage80[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

char OctetDe(char32_t c) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<char>(c);
  if (c <= 0x9F) return kPlage80[c - 0x80] == 0 ? static_cast<char>(c) : '?';
  for (int k = 0; k < 32; ++k) {
    if (kPlage80[k] == c) return static_cast<char>(0x80 + k);
  }
  return '?';
}
}  // namespace

QString Decoder(const QByteArray& octets) {
  QString texte(octets.size(), Qt::Uninitialized);
  QChar* sortie = texte.data();
  for (qsizetype i = 0; i < octets.size(); ++i) {
    const auto octet = static_cast<unsigned char>(octets.at(i));
    char16_t c = octet;
    if (octet >= 0x80 && octet <= 0x9F && kPlage80[octet - 0x80]) c = kPlage80[octet - 0x80];
    sortie[i] = QChar(c);
  }
  return texte;
}

QByteArray Encoder(const QString& texte) {
  QByteArray octets;
  octets.reserve(texte.size());
  // By code point, so that a character outside the basic plane (two UTF-16
  // units) becomes one "?", not two.
  for (const char32_t c : texte.toUcs4()) octets.append(OctetDe(c));
  return octets;
}

}  // namespace Ansi
