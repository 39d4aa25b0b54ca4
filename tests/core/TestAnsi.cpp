#include "core/Ansi.h"

#include <gtest/gtest.h>

TEST(Ansi, OctetsEtCaracteresDuTableau) {
  struct Cas {
    char octet;
    char16_t caractere;
  };
  const Cas cas[] = {
      {'\x80', u'€'}, {'\x85', u'…'}, {'\x8C', u'Œ'}, {'\x92', u'’'}, {'\x96', u'–'}, {'\x9C', u'œ'},
      {'\x9F', u'Ÿ'}, {'\x8A', u'Š'}, {'\xE9', u'é'}, {'\xC7', u'Ç'}, {'\xA0', u'\u00A0'}, {'A', u'A'},
      // Bytes the code page leaves undefined stay the control of that number.
      {'\x81', u'\u0081'}, {'\x9D', u'\u009D'},
  };
  for (const Cas& c : cas) {
    const QByteArray octet(1, c.octet);
    EXPECT_EQ(Ansi::Decoder(octet), QString(QChar(c.caractere))) << int(static_cast<unsigned char>(c.octet));
    EXPECT_EQ(Ansi::Encoder(QString(QChar(c.caractere))), octet) << int(static_cast<unsigned char>(c.octet));
  }
}

TEST(Ansi, ChaqueOctetRevientInchange) {
  QByteArray tous;
  for (int i = 0; i < 256; ++i) tous.append(static_cast<char>(i));
  EXPECT_EQ(Ansi::Encoder(Ansi::Decoder(tous)), tous);
}

TEST(Ansi, UnCaractereHorsDuJeuDevientUnPointDInterrogation) {
  // U+0080 is a control in Unicode but byte 0x80 is the euro sign: no byte holds it.
  EXPECT_EQ(Ansi::Encoder(QStringLiteral("a→b\u0080")), QByteArray("a?b?"));
  // A character beyond the basic plane is one character, one "?".
  EXPECT_EQ(Ansi::Encoder(QStringLiteral("x😀y")), QByteArray("x?y"));
  EXPECT_EQ(Ansi::Encoder(QStringLiteral("Œuvre à 5 €")), QByteArray("\x8Cuvre \xE0 5 \x80"));
}
