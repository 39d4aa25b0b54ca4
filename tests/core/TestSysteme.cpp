// Text between plain text and HTML or mail bodies.

#include "ImpressionQt.h"
#include "core/Systeme.h"

#include <QTextDocument>
#include <algorithm>

#include <gtest/gtest.h>

using namespace Systeme;

namespace {

// Runs tables of input and expected text through the four conversions of Systeme: decoding mail
// and HTML leftovers, turning HTML into plain text, encoding text for an HTML page, and filtering
// document names. A row is one pair of strings, and a failure prints the input of its row. The
// expected texts record the exact output, including blanks and line ends, so the decoder is held
// to its own replacement list and not to the HTML or MIME rules. One further test passes encoded
// pages to QTextDocument to see whether the original text comes back.
struct Cas {
  QString entree;
  QString attendu;
};

// Differs from a standard decoder on purpose of the table: "&amp;" and "&lt;" stay encoded, "&gt;"
// becomes a blank, double quotes become single ones and a bullet starts a new line with a dash.
// "=3D" disappears, and "=27" gives a blank followed by 7, not an apostrophe.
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

// Sequences that the replacements make or take apart as they go (a
// replacement's result completing a later sequence, an empty result joining
// two halves), the ones a search skips because a character or a pair of the
// sequence is nowhere in the text, and a quoted-printable mail part: the
// decoding gives what the plain chain of replacements gives.
TEST(DecoderEntites, SequencesFaitesEtDefaitesEnChemin) {
  // Replacements act on the result of earlier ones. In "l&#39;&#39;eau" the two references become
  // two apostrophes, and that pair is then removed, which leaves "leau". A lone "=C3" gives "à",
  // so "=C3=A9" has to be recognised as a whole to give "é". In contrast, "&#&#233;3;" stops at
  // "&#é3;", since no sequence matches what is left.
  const Cas cas[] = {
      {QString::fromUtf16(u"Bonjour &eacute;t&eacute; &agrave; Paris"), QString::fromUtf16(u"Bonjour \u00E9t\u00E9 \u00E0 Paris")},
      {QString::fromUtf16(u"&amp;lt; reste tel quel"), QString::fromUtf16(u"&amp;lt; reste tel quel")},
      {QString::fromUtf16(u"&lt;b&gt; et &amp; et &inconnu; et &#9999;"), QString::fromUtf16(u"&lt;b  et &amp; et &inconnu; et &#9999;")},
      {QString::fromUtf16(u"&#233;&#232;&#234; &#39;cit&#233;&#39; &#8217;"), QString::fromUtf16(u"\u00E9\u00E8\u00EA 'cit\u00E9' '")},
      {QString::fromUtf16(u"&#&#233;3; &&eacute;acute; &#3&#57;;"), QString::fromUtf16(u"&#\u00E93; &\u00E9acute; &#3&#57;;")},
      {QString::fromUtf16(u"&#39;&#39; devient vide"), QString::fromUtf16(u" devient vide")},
      {QString::fromUtf16(u"l&#39;&#39;eau"), QString::fromUtf16(u"leau")},
      {QString::fromUtf16(u"&#8226;point &#61656;puce &#8211;tiret &#0183;"), QString::fromUtf16(u"\r\n- point - puce tiret ")},
      {QString::fromUtf16(u"=C3=A9t=C3=A9 =E9t=E9 =E2=80=99 =3D=3D20"), QString::fromUtf16(u"\u00E9t\u00E9 \u00E9t\u00E9 ' 20")},
      {QString::fromUtf16(u"=2=3D0 =20=2 =C2=AB=C2=BB caf=C3=A9 =C3 =C3="), QString::fromUtf16(u" 0     caf\u00E9 \u00E0 \u00E0=")},
      {QString::fromUtf16(u"ligne coup=\r\nee et =0A=0D=09"), QString::fromUtf16(u"ligne coupee et \r\n")},
      {QString::fromUtf16(u"\u00E2\u20AC\u2122 \u00E2\u20AC\u00A6 \u00E2\u20AC\u201C \u00C3\u00A9 \u00C3\u00A8 \u00C3\u00A7 \u00C3\\u00A0 \u00C2 \u00C3"), QString::fromUtf16(u"'  - \u00E9 \u00E8 \u00E7 \u00C3\\u00A0  \u00C3")},
      {QString::fromUtf16(u"\u2021a \u0160 \u00FF \u02C6 \u201A \u201C a\u2030 oB ?= \\\\' \\\\351"), QString::fromUtf16(u"\u00E7a \u00E8 _ \u00EA \u00E9 \u00F4 E  . \\' \\\u00E9")},
      {QString::fromUtf16(u"\u00C3=A9 \u00E2=80=99 \u00E0=A8 =C3=A8=20 =E2=82=AC"), QString::fromUtf16(u"\u00C3=A9 ' \u00EA \u00E8  Eur")},
      {QString::fromUtf16(u"&eacute&eacute; &EACUTE; &nbsp;&nbsp;&quot;x&quot; &raquo; &euro;"), QString::fromUtf16(u"&eacute\u00E9 &EACUTE;   'x' >> \u20AC")},
      {QString::fromUtf16(u"Content-Type: text/plain; charset=\"utf-8\"\r\nContent-Transfer-Encoding: quoted-printable\r\n\r\nBonjour,=20voici le devis n=C2=B0 12 pour l'=C3=A9t=C3=A9.=\r\nMerci=21"), QString::fromUtf16(u"Content-Type: text/plain; charset=\"utf-8\"\r\nContent-Transfer-Encoding: quoted-printable\r\n\r\nBonjour, voici le devis n 12 pour l'\u00E9t\u00E9.Merci 1")},
      {QString::fromUtf16(u"<p>R&eacute;union &agrave; 10h&nbsp;: l&rsquo;ordre du jour</p>"), QString::fromUtf16(u"<p>R\u00E9union \u00E0 10h : l'ordre du jour</p>")},
      {QString::fromUtf16(u"=oB =B =B7 =BB =E =EE =F9 =85 =92 =9C =A0 =AB =B0 =40 =3F =3A"), QString::fromUtf16(u"  - B e i u ... ' oe    @ ? :")},
      {QString::fromUtf16(u"'' '''' ' oBoB oooBBB aa\u2030\u2030"), QString::fromUtf16(u"  '  ooBB aE\u2030")},
      {QString::fromUtf16(u"&#233&#233; &#2333; &#32;&#32; &#339;uvre"), QString::fromUtf16(u"&#233\u00E9 &#2333;    oeuvre")},
  };
  // Any change to the order of the replacements, or to the shortcuts that skip some of them,
  // should show up here as a different string.
  for (const Cas& c : cas) EXPECT_EQ(DecoderEntites(c.entree), c.attendu) << qPrintable(c.entree);
}

// Every character of a sequence present but not side by side, sequences
// told apart only by a pair of two letters or digits ("a‰", "C3"), and
// a long plain text with sequences at its end: the text is read for what it
// may hold, and what it holds is decoded as the chain decodes it.
TEST(DecoderEntites, CaracteresEpars) {
  // About 37,000 characters (31 repeated 1200 times) with no sequence to decode. The cases below
  // put sequences after this text and before it, and also pass it alone, when it must come back
  // unchanged.
  const QString mots = QStringLiteral("bonjour à tous, voici le devis ").repeated(1200);
  // The first two rows go together. Spaced out, the characters stay as they are; side by side,
  // "a‰" becomes "E", "oB" vanishes and "?=" becomes a full stop.
  const Cas cas[] = {
      {QString::fromUtf16(u"a ‰ C 3 o B \\ 351 ? = ' ' & # e"), QString::fromUtf16(u"a ‰ C 3 o B \\ 351 ? = ' ' & # e")},
      {QString::fromUtf16(u"la=C3=A9 ca‰t \\351 BoB ?=x"), QString::fromUtf16(u"laé cEt é B .x")},
      {mots + QString::fromUtf16(u"&eacute;t&eacute; =C3=A9 oBa"), mots + QString::fromUtf16(u"été é a")},
      {QString::fromUtf16(u"&eacute;t&eacute; =C3=A9 oBa ") + mots, QString::fromUtf16(u"été é a ") + mots},
      {mots, mots},
  };
  // The message is cut to 80 characters because some inputs are tens of thousands long.
  for (const Cas& c : cas) EXPECT_EQ(DecoderEntites(c.entree), c.attendu) << qPrintable(c.entree.left(80));
}

TEST(HtmlVersTexte, LignesSansBalises) {
  // Line ends in the source depend on the markup: "un\r\ndeux" keeps its own, but with a "<br>" in
  // the text it is dropped and the words join as "undeux". Two "<br>" in a row give one line end.
  // Text between "<" and the next ">" goes as if it were a tag, so "Prix < 10 et > 5" gives "Prix
  // 5". Six blanks at the start of a line come out as four, and a tab as one blank.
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

// The letters RCR must come through as ordinary text, both inside a line and at the start of one.
// In the second case the single blank before them comes out as three.
TEST(HtmlVersTexte, LeMotRcrResteUnMot) {
  EXPECT_EQ(HtmlVersTexte(QStringLiteral("Le RCR de Lyon")), QStringLiteral("Le RCR de Lyon"));
  EXPECT_EQ(HtmlVersTexte(QStringLiteral("a\r\n RCR")), QStringLiteral("a\r\n   RCR"));
}

// Some letters get a named entity and others a number: "é" gives "&eacute;", but "ç" gives
// "&#231;" and "É" gives "&#201;". Tags, double quotes and existing entities pass through
// unchanged, so the input is taken as markup, and a caller with plain text must escape "<" and "&"
// beforehand. The emoji takes two QChar units yet must give the single reference 128512. A null
// character becomes a blank.
TEST(EncoderEntites, LettresAccentueesEtApostrophes) {
  const Cas cas[] = {
      {QStringLiteral("L'été à Noël"), QStringLiteral("L&#39;&eacute;t&eacute; &agrave; No&euml;l")},
      {QStringLiteral("l’œuvre «ç» ñ"), QStringLiteral("l&#8217;&#339;uvre &laquo;&#231;&raquo; &#241;")},
      {QStringLiteral("ÉTÉ À"), QStringLiteral("&#201;T&#201; &#192;")},
      {QStringLiteral("ûùôïîâê€"), QStringLiteral("&ucirc;&ugrave;&ocirc;&iuml;&icirc;&acirc;&ecirc;&euro;")},
      {QStringLiteral("☕ 😀"), QStringLiteral("&#9749; &#128512;")},
      {QStringLiteral("<p class=\"a\">x &amp; y</p>"), QStringLiteral("<p class=\"a\">x &amp; y</p>")},
      {QStringLiteral("charset=unicode"), QStringLiteral("charset=iso-8859-1")},
      {QStringLiteral("a") + QChar(u'\0') + QStringLiteral("b"), QStringLiteral("a b")},
  };
  for (const Cas& c : cas) EXPECT_EQ(EncoderEntites(c.entree), c.attendu) << qPrintable(c.entree);
}

// What a mail reader or a browser shows of the encoded page is the text as
// written, whatever code page the page is then read in.
TEST(EncoderEntites, UnLecteurHtmlRetrouveChaqueCaractere) {
  // None of these texts contains "<" or "&", which the encoder would leave alone and the HTML
  // reader would then interpret.
  const QStringList textes = {
      QStringLiteral("Cécile Garçon, Léa Dubœuf, ŒUVRE, Muñoz, Straße"),
      QStringLiteral("ça vaut le coup d'œil : 1 250 € « net » — à régler"),
      QStringLiteral("Café Nguyễn – Łódź, Güneş ☕ 😀 l’été"),
      QStringLiteral("ÀÂÄÇÉÈÊËÎÏÔÖÙÛÜŸ àâäçéèêëîïôöùûüÿ æÆ"),
  };
  for (const QString& texte : textes) {
    const QString page = EncoderEntites(QStringLiteral("<html><body><p>") + texte + QStringLiteral("</p></body></html>"));
    // With each unit below 0x80, the page reads the same in any code page that extends ASCII. It
    // also means that the toLatin1 conversion below loses nothing.
    EXPECT_TRUE(std::all_of(page.cbegin(), page.cend(), [](QChar c) { return c.unicode() < 0x80; })) << qPrintable(page);
    QTextDocument document;
    document.setHtml(QString::fromLatin1(page.toLatin1()));
    // toPlainText drops the tags and resolves the references, so equality shows that each
    // character survived the round trip.
    EXPECT_EQ(document.toPlainText().toStdString(), texte.toStdString()) << qPrintable(page);
  }
}

TEST(FiltrerCaracteres, CaracteresPermisDansUnNomDeDocument) {
  // Refused characters are removed, not replaced: "12/2024" becomes "122024" and a tab joins its
  // two words. Runs of blanks shrink without always ending at one: 3 or 4 give 1, but 7 give 2, as
  // two passes that turn each pair into one blank would do (7, 4, 2).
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
