// Text between plain text and HTML or mail bodies.

#include "ImpressionQt.h"
#include "core/Systeme.h"

#include <gtest/gtest.h>

using namespace Systeme;

namespace {

struct Cas {
  QString entree;
  QString attendu;
};

TEST(DecoderEntites, ReferencesEtRestesDeMails) {
  const Cas cas[] = {
      {QStringLiteral("caf&eacute; &amp; th&#233;"), QStringLiteral("café &amp; thé")},
      {QStringLiteral("&lt;b&gt; et &quot;x&quot;"), QStringLiteral("&lt;b  et 'x'")},
      {QStringLiteral("a&#8226;b"), QStringLiteral("a\r\n- b")},
      {QStringLiteral("&#339;uvre &euro; &raquo;"), QStringLiteral("oeuvre € >>")},
      // Quoted-printable: a soft line break joins the lines.
      {QStringLiteral("une ligne coup=\r\nee ici"), QStringLiteral("une ligne coupee ici")},
      {QStringLiteral("=27"), QStringLiteral(" 7")},
      {QStringLiteral("=C3=A9t=C3=A9 =E0 No=EBl"), QStringLiteral("été à Noël")},
      {QStringLiteral("l=E2=80=99an"), QStringLiteral("l'an")},
      {QStringLiteral("a=3Db=3F"), QStringLiteral("ab?")},
      // UTF-8 bytes shown as Windows-1252.
      {QStringLiteral("Ã©tÃ© Ã\u00A0 Ã§a"), QStringLiteral("été à ça")},
      {QStringLiteral("lâ€™an â€“ fin"), QStringLiteral("l'an - fin")},
      {QStringLiteral("Â Ã©"), QStringLiteral(" é")},
      {QStringLiteral("Â seul"), QStringLiteral("Â seul")},
      {QStringLiteral("gar‡on"), QStringLiteral("garçon")},
      {QStringLiteral("\\'e9t\\351"), QStringLiteral("'e9té")},
      {QStringLiteral("rien à faire"), QStringLiteral("rien à faire")},
      {QString(), QString()},
  };
  for (const Cas& c : cas) EXPECT_EQ(DecoderEntites(c.entree), c.attendu) << qPrintable(c.entree);
}

TEST(HtmlVersTexte, LignesSansBalises) {
  const Cas cas[] = {
      {QStringLiteral("<p>Bonjour.<br>Au revoir.</p>"), QStringLiteral("Bonjour.\r\nAu revoir.\r\n")},
      {QStringLiteral("<html><head><title>x</title></head><BODY><b>Corps</b></BODY>"), QStringLiteral("Corps")},
      {QStringLiteral("Prix < 10 et > 5"), QStringLiteral("Prix 5")},
      {QStringLiteral("un\r\ndeux"), QStringLiteral("un\r\ndeux")},
      {QStringLiteral("un\r\ndeux<br>"), QStringLiteral("undeux\r\n")},
      {QStringLiteral("<td>a</td><td>b</td>"), QStringLiteral("\r\na\r\nb")},
      {QStringLiteral("a\r\n      b\tc"), QStringLiteral("a\r\n    b c")},
      {QStringLiteral("a<br><br>b"), QStringLiteral("a\r\nb")},
      {QStringLiteral("caf&eacute;"), QStringLiteral("café")},
      {QStringLiteral("{\\rtf1\r\n.css x\r\ntexte}\r\nfin"), QStringLiteral("texte}\r\n")},
      {QString(), QString()},
  };
  for (const Cas& c : cas) EXPECT_EQ(HtmlVersTexte(c.entree), c.attendu) << qPrintable(c.entree);
}

TEST(HtmlVersTexte, LeMotRcrResteUnMot) {
  EXPECT_EQ(HtmlVersTexte(QStringLiteral("Le RCR de Lyon")), QStringLiteral("Le RCR de Lyon"));
  EXPECT_EQ(HtmlVersTexte(QStringLiteral("a\r\n RCR")), QStringLiteral("a\r\n   RCR"));
}

TEST(EncoderEntites, MinusculesAccentueesEtApostrophes) {
  const Cas cas[] = {
      {QStringLiteral("L'été à Noël"), QStringLiteral("L&#39;&eacute;t&eacute; &agrave; No&euml;l")},
      {QStringLiteral("l’œuvre «ç» ñ"), QStringLiteral("l&#39;oeuvre &laquo;c&raquo; n")},
      // Capitals are not encoded.
      {QStringLiteral("ÉTÉ À"), QStringLiteral("ÉTÉ À")},
      {QStringLiteral("Été"), QStringLiteral("Ét&eacute;")},
      {QStringLiteral("ûùôïîâê€"), QStringLiteral("&ucirc;&ugrave;&ocirc;&iuml;&icirc;&acirc;&ecirc;&euro;")},
      {QStringLiteral("charset=unicode"), QStringLiteral("charset=iso-8859-1")},
      {QStringLiteral("a") + QChar(u'\0') + QStringLiteral("b"), QStringLiteral("a b")},
  };
  for (const Cas& c : cas) EXPECT_EQ(EncoderEntites(c.entree), c.attendu) << qPrintable(c.entree);
}

TEST(FiltrerCaracteres, CaracteresPermisDansUnNomDeDocument) {
  const Cas cas[] = {
      {QStringLiteral("Devis n°12/2024: Dupont, SARL"), QStringLiteral("Devis n°122024 Dupont SARL")},
      {QStringLiteral("un    deux"), QStringLiteral("un deux")},
      {QStringLiteral("a   b"), QStringLiteral("a b")},
      {QStringLiteral("a       b"), QStringLiteral("a  b")},
      {QStringLiteral("Œuvre [x]{y}(z) @_.'-ÿŸ"), QStringLiteral("Œuvre x]{y}(z) @_.'-ÿŸ")},
      {QStringLiteral("tab\there *?<>|\\"), QStringLiteral("tabhere ")},
  };
  for (const Cas& c : cas) EXPECT_EQ(FiltrerCaracteres(c.entree), c.attendu) << qPrintable(c.entree);
}

}  // namespace
