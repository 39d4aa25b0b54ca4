// The writer of the phone lists: what it writes of a value is what the
// page's own escapes give (TexteHtml, ValeurUrl), from a text or from the
// engine's UTF-8 bytes, and a page written far beyond its first room keeps
// every character in order.

#include "remote/EcriturePage.h"
#include "remote/ModPagesWeb.h"
#include "remote/ModSysteme.h"

#include <QUrl>
#include <gtest/gtest.h>
#include <limits>
#include <vector>

namespace {

using remote::EcriturePage;

// Runs the given writes on a page that starts with "debut" and returns the result. The inner block
// ends the writer's life before the page is read, so whatever its destructor does to the page is
// part of what the tests compare.
QString Ecrit(const std::function<void(EcriturePage&)>& ecrire, const QString& debut = QString(),
             remote::Entites entites = remote::Entites::AVenir) {
  QString page = debut;
  {
    EcriturePage ecriture(page, entites);
    ecrire(ecriture);
  }
  return page;
}

// The value holding a NUL needs an explicit length, since a plain C string would stop at "nul".
// Its 11 bytes are the 3 letters, the NUL, the 6 letters of "dedans" and the literal's own closing
// NUL.
const QByteArray kValeurs[] = {
    QByteArray(""),
    QByteArray("Garnier & Fils"),
    QByteArray("<b>\"Q2Q\"</b> Qui"),
    QByteArray("Société « Lefèvre » l'Église"),
    QByteArray("œuvre € ’ 日本 😀"),
    QByteArray("a\xC3(b\xFF\xE2\x82"),  // broken sequences
    QByteArray("Zoé Hélène\xC3"),           // a sequence cut at the end
    QByteArray("\xC0\xAF\xC1\xBF"),          // overlong forms
    QByteArray("nul\0dedans", 11),
    QByteArray("~._- @+/?#%"),
};

TEST(EcriturePage, LeHtmlEstCeluiDeTexteHtml) {
  for (const QByteArray& octets : kValeurs) {
    // fromUtf8 turns malformed bytes into replacement characters. The expected text is built from
    // that result, so the byte version of Html must make the same replacements as the text
    // version.
    const QString texte = QString::fromUtf8(octets);
    const QString attendu = QStringLiteral("<td>") + remote::TexteHtml(texte);
    EXPECT_EQ(Ecrit([&](EcriturePage& e) { e.Html(QByteArrayView(octets)); }, QStringLiteral("<td>")), attendu)
        << octets.toHex().constData();
    EXPECT_EQ(Ecrit([&](EcriturePage& e) { e.Html(QStringView(texte)); }, QStringLiteral("<td>")), attendu)
        << octets.toHex().constData();
  }
}

// Written through the entity step as it goes: what the step gives of the
// same piece written plainly, the charset declaration included.
TEST(EcriturePage, ConvertieEnEcrivantCommeLEtapeLeFerait) {
  // Three values are added around the charset declaration: the plain word, an accented spelling of
  // it, and a text that ends on its first two letters, "ch". The literals are cut after \xAF and
  // \xB4 because the "c" and "d" that follow are hexadecimal digits and would be read as part of
  // the escape.
  std::vector<QByteArray> valeurs(std::begin(kValeurs), std::end(kValeurs));
  valeurs.push_back("charset=unicode");
  valeurs.push_back("x \xC3\xA7harset=un\xC3\xAF" "c\xC3\xB4" "de y");
  valeurs.push_back("l'\xE2\x80\x99 \xC2\xAB ch");
  for (const QByteArray& octets : valeurs) {
    const QString texte = QString::fromUtf8(octets);
    // The expected value passes the whole cell through EncoderEntites at once, while the writer
    // receives it in four calls. Cutting the cell into pieces must therefore not alter the
    // outcome.
    const QString attendu =
        remote::EncoderEntites(QStringLiteral("<td>Été : ") + remote::TexteHtml(texte) + QStringLiteral("</td>"));
    // The parameter is generic so that the same four calls serve for the UTF-8 bytes and for the
    // text.
    const auto ecrire = [&](EcriturePage& e, auto valeur) {
      e.Litteral(u"<td>");
      e.Litteral(u"Été : ");
      e.Html(valeur);
      e.Litteral(u"</td>");
    };
    EXPECT_EQ(Ecrit([&](EcriturePage& e) { ecrire(e, QByteArrayView(octets)); }, QString(), remote::Entites::Faites),
              attendu)
        << octets.toHex().constData();
    EXPECT_EQ(Ecrit([&](EcriturePage& e) { ecrire(e, QStringView(texte)); }, QString(), remote::Entites::Faites),
              attendu)
        << octets.toHex().constData();
  }
}

// Letters, digits and ". _ - ~" pass as they are, other characters become the escapes of their
// UTF-8 bytes: "é" gives %C3%A9 and "@" gives %40. The capital Q is escaped too, as %51, so "Quai
// Q" gives %51uai%20%51.
TEST(EcriturePage, UneAdresseRedonneSaValeurSansQNiBlanc) {
  const std::pair<const char*, const char*> cas[] = {
      {"0612345678", "0612345678"},
      {"a.b_c-d~e@x.fr", "a.b_c-d~e%40x.fr"},
      {"Quai Q", "%51uai%20%51"},
      {"zoé l'x", "zo%C3%A9%20l%27x"},
      {"a&b<c>\"", "a%26b%3Cc%3E%22"},
      {"", ""},
  };
  for (const auto& [valeur, attendu] : cas) {
    EXPECT_EQ(remote::ValeurUrl(QString::fromUtf8(valeur)), QString::fromLatin1(attendu)) << valeur;
  }
  for (const QByteArray& octets : kValeurs) {
    const QString texte = QString::fromUtf8(octets);
    const QString url = Ecrit([&](EcriturePage& e) { e.Url(QByteArrayView(octets)); });
    EXPECT_EQ(url, remote::ValeurUrl(texte)) << octets.toHex().constData();
    EXPECT_FALSE(url.contains(u'Q') || url.contains(u' ') || url.contains(u'"') || url.contains(u'>')) << qPrintable(url);
    // Decoding gives back the text as fromUtf8 read it, which for the broken sequences means the
    // replacement characters and not the original bytes.
    EXPECT_EQ(QUrl::fromPercentEncoding(url.toLatin1()), texte) << qPrintable(url);
  }
}

TEST(EcriturePage, UnePageEcriteBienAuDelaDeSaPlaceGardeToutDansLOrdre) {
  QString page = QStringLiteral("<html>");
  QString attendu = page;
  {
    EcriturePage ecriture(page);
    // A round adds 12 characters besides the digits of the number, so 20000 rounds give more than
    // 300,000 characters after the six of "<html>".
    for (int i = 0; i < 20000; ++i) {
      ecriture.Litteral(u"<tr>");
      ecriture.Nombre(i);
      ecriture.Html(QByteArrayView("A&B"));
      ecriture.Caractere(u'é');
      attendu += QStringLiteral("<tr>") + QString::number(i) + QStringLiteral("A&amp;Bé");
    }
  }
  EXPECT_EQ(page.size(), attendu.size());
  EXPECT_EQ(page, attendu);
}

// Pieces are copied by blocks that overlap at their end: every length, at
// every place of the page, gives the piece and nothing more.
TEST(EcriturePage, ChaqueLongueurDeMorceauEstCopieeTelleQuelle) {
  // The repeating alphabet makes a shifted or doubled block visible, and it contains neither "<"
  // nor ">", the characters put around the piece.
  QString source;
  for (int i = 0; i < 200; ++i) source += QChar(u'a' + i % 26);
  for (int avant = 0; avant < 9; ++avant) {
    for (int longueur = 0; longueur <= 150; ++longueur) {
      const QString debut(avant, u'<');
      // The start moves by 0 to 6 characters with the length. At most 6 + 150 characters are
      // needed, below the 200 of the source, so mid() returns the full length asked for.
      const QStringView morceau = QStringView(source).mid(longueur % 7, longueur);
      const QString page = Ecrit(
          [&](EcriturePage& e) {
            e.Texte(morceau);
            // Written straight after the piece, the ">" shows that the end of the page moved by
            // the exact length, even when the last block copied overlaps the one before.
            e.Caractere(u'>');
          },
          debut);
      EXPECT_EQ(page, debut + morceau.toString() + u'>') << avant << " " << longueur;
    }
  }
}

TEST(EcriturePage, NombresEtTexteAbandonne) {
  // The smallest qint64 has no positive counterpart in the type, so simply changing its sign
  // before writing the digits would overflow.
  const qint64 nombres[] = {0, 7, -7, 1234567890123, std::numeric_limits<qint64>::max(),
                            std::numeric_limits<qint64>::min()};
  for (const qint64 n : nombres) EXPECT_EQ(Ecrit([&](EcriturePage& e) { e.Nombre(n); }), QString::number(n)) << n;

  const QString page = Ecrit(
      [](EcriturePage& e) {
        // The size taken before a block serves as the point to come back to: Tronquer drops the
        // table begun since, and the next write follows "avant" directly.
        const qsizetype debut = e.Taille();
        e.Litteral(u"<table>bloc abandonne");
        e.Tronquer(debut);
        e.Litteral(u"<br>");
      },
      QStringLiteral("avant"));
  EXPECT_EQ(page, QStringLiteral("avant<br>"));
}

}  // namespace
