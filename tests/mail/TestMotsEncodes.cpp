// Header texts and charsets of received mail, on real messages
// (messages/README.md) and on tables of header values.

#include "EnvironnementTest.h"
#include "platform/courrier/MessageRecu.h"
#include "platform/courrier/MotsEncodes.h"

#include <gtest/gtest.h>

namespace {

QString Message(const char* nom) { return QStringLiteral(BRENNIX_MESSAGES "/") + QString::fromLatin1(nom); }

struct CasEntete {
  const char* valeur;  // raw header value, as in the mail
  const char* texte;   // UTF-8
};

TEST(MotsEncodes, DecodageDesMotsEncodes) {
  const CasEntete cas[] = {
      // Adjacent base64 words, each ending in padding, over folded lines.
      {"=?UTF-8?B?TXlTdXJ2ZXk=?=\r\n =?UTF-8?B?LmNvbTogIFk=?=\r\n =?UTF-8?B?b3UgaGF2ZSA=?=", "MySurvey.com:  You have"},
      {"=?iso-8859-1?Q?Die_Hasen_und_die_Fr=F6sche?=", "Die Hasen und die Frösche"},
      // Each word on its own charset.
      {"=?iso-8859-1?Q?H=E9l=E8ne?= =?utf-8?B?w4k=?=", "HélèneÉ"},
      // A character cut between two words of one charset.
      {"=?utf-8?Q?caf=C3?= =?utf-8?Q?=A9?=", "café"},
      // Text beside a word keeps its blanks.
      {"Re: =?utf-8?Q?r=C3=A9union?= de  lundi", "Re: réunion de  lundi"},
      {"=?utf-8?Q?Caf=C3=A9?= au lait", "Café au lait"},
      {"=?utf-8*fr?Q?=C3=A9t=C3=A9?=", "été"},
      {"=?ks_c_5601-1987?B?vsiz58fPvLy/5A==?=", "안녕하세요"},
      {"=?x-inconnu?Q?caf=C3=A9?=", "café"},
      {"=?UTF-8?B??=", ""},
      // Not encoded-words: read as written.
      {"=?utf-8?Q?a b?=", "=?utf-8?Q?a b?="},
      {"Prix =?utf-8?Q", "Prix =?utf-8?Q"},
      // A base64 word that does not decode stays as written.
      {"=?utf-8?B?!!invalide!!?= suite", "=?utf-8?B?!!invalide!!?= suite"},
      {"=?utf-8?B?w6k=?= =?utf-8?B?w6k*?=", "é =?utf-8?B?w6k*?="},
      // Base64 without its padding, as some mailers write it, still decodes.
      {"=?utf-8?B?w6k?=", "é"},
      {"Caf\xe9 cr\xe8me", "Café crème"},
      {"  Devis n\xc2\xb0 12  ", "Devis n° 12"},
  };
  for (const CasEntete& c : cas)
    EXPECT_EQ(CourrierRecu::DecoderMotsEncodes(c.valeur).toStdString(), c.texte) << c.valeur;
}

TEST(MotsEncodes, NomDeLaPremiereAdresse) {
  const CasEntete cas[] = {
      {"=?UTF-8?B?TXlTdXJ2ZXk=?=\r\n =?UTF-8?B?LmNvbSAmIEM=?=\r\n =?UTF-8?B?YXJvbCBBZGE=?=\r\n =?UTF-8?B?bXM=?=\r\n"
       " <carol@mysurvey.com>",
       "MySurvey.com & Carol Adams"},
      {"\"=?utf-8?Q?Zo=C3=A9_M=C3=9CLLER?=\" <zoe@example.com>, autre@example.com", "Zoé MÜLLER"},
      {"\"O'Neil, H\\\"el\\\"ene\" <h@example.com>", "O'Neil, H\"el\"ene"},
      {"=?utf-8?Q?Andr=C3=A9?= (bureau) <andre@example.com>", "André"},
      {"=?utf-8?Q?=C3=89quipe?=: a@example.com, b@example.com;", "Équipe"},
  };
  for (const CasEntete& c : cas)
    EXPECT_EQ(CourrierRecu::NomPremiereAdresse(c.valeur).toStdString(), c.texte) << c.valeur;
  // No "name <address>" form: GMime's reading stands.
  for (const char* sansNom : {"jean@example.com (Jean =?utf-8?Q?D=C3=A9?=)", "jean@example.com, =?utf-8?Q?B?= <b@x.fr>"})
    EXPECT_TRUE(CourrierRecu::NomPremiereAdresse(sansNom).isNull()) << sansNom;
}

class MotsEncodesMessages : public EnvironnementTest {};

TEST_F(MotsEncodesMessages, SujetEtNomEnMotsBase64Adjacents) {
  const MessageRecu m = MessageRecu::DepuisFichier(Message("sujet-mots-base64-adjacents.eml"));
  ASSERT_TRUE(m.EstCharge()) << m.DerniereErreur().toStdString();
  EXPECT_EQ(m.Sujet(), QStringLiteral("MySurvey.com:  You have a survey waiting!  91123105"));
  EXPECT_EQ(m.NomExpediteur(), QStringLiteral("MySurvey.com & Carol Adams"));
  EXPECT_EQ(m.AdresseExpediteur(), QStringLiteral("carol@mysurvey.com"));
  EXPECT_EQ(m.NomDestinataire(), QString());
}

TEST_F(MotsEncodesMessages, CorpsDansLesJeuxDeCaracteresDesMessageries) {
  const struct {
    const char* fichier;
    const char* texte;
  } cas[] = {
      {"corps-ks_c_5601-1987-bonjour.eml", "안녕하세요, 견적서를 보내 드립니다.\r\n"},
      {"corps-ks_c_5601-1987.eml", "스티해\r\n"},
      {"corps-x-sjis.eml", "こんにちは、見積書をお送りします。\r\n"},
      {"corps-x-mac-roman.eml", "Très élégant : déjà reçu, « merci » — Zoé.\r\n"},
      {"corps-iso-8859-8-i.eml", "שלום, הנה הצעת המחיר.\r\n"},
  };
  for (const auto& c : cas) {
    const MessageRecu m = MessageRecu::DepuisFichier(Message(c.fichier));
    ASSERT_TRUE(m.EstCharge()) << c.fichier;
    EXPECT_TRUE(m.TexteCorps().endsWith(QString::fromUtf8(c.texte))) << c.fichier << " : " << m.TexteCorps().toStdString();
  }
}

}  // namespace
