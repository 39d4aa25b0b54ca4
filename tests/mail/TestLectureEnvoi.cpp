// What the SMTP channel reads before it sends: the recipients' texts, the
// tunnel configuration, the HTML body; and the refusals of the MIME builder.

#include "EnvironnementTest.h"
#include "PairSmtp.h"
#include "mail/AdressesEnvoi.h"
#include "mail/ConfigStunnel.h"
#include "platform/courrier/ClientSmtp.h"
#include "platform/courrier/HtmlVersMime.h"
#include "platform/courrier/MessageSortant.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

using Courrier::Boite;

QString Texte(const std::optional<QList<Boite>>& boites) {
  if (!boites) return QStringLiteral("refusé");
  QStringList textes;
  for (const Boite& b : *boites) textes << u'[' + b.nom + QStringLiteral("|") + b.adresse + u']';
  return textes.join(u' ');
}

// Each text goes through both readings, since they differ on one point: for a lone bare address,
// BoitesA takes the part before the @ as the name and BoitesCopie leaves the name empty. With two
// bare addresses both leave the names empty. A comma inside a quoted name doesn't split it, and a
// text without a usable address refuses the whole list.
TEST(AdressesEnvoi, LesDestinatairesSuiventLesReglesDuCanal) {
  const struct {
    const char* texte;
    const char* a;
    const char* copie;
  } cas[] = {
      {"Dupont <d@x.test>", "[Dupont |d@x.test]", "[Dupont |d@x.test]"},
      {"jean.martin@x.test", "[jean.martin|jean.martin@x.test]", "[|jean.martin@x.test]"},
      {"a@x.test;b@y.test", "[|a@x.test] [|b@y.test]", "[|a@x.test] [|b@y.test]"},
      {"Jean <j@x.test>; \"Roy, Claire\" <c@y.test>", "[Jean|j@x.test] [Roy, Claire|c@y.test]",
       "[Jean|j@x.test] [Roy, Claire|c@y.test]"},
      // The comma of a To list became a blank before: one bad address.
      {"a@x.test b@y.test", "refusé", "refusé"},
      {"<x@y.test>", "[|x@y.test]", "[|x@y.test]"},
      // "<" without ">": the MIME parser's reading.
      {"Nom <x@y.test", "[Nom|x@y.test]", "[Nom|x@y.test]"},
      {"Nom <", "refusé", "refusé"},
      {"jean", "refusé", "refusé"},
  };
  for (const auto& c : cas) {
    EXPECT_EQ(Texte(AdressesEnvoi::BoitesA(QString::fromUtf8(c.texte))), QString::fromUtf8(c.a)) << c.texte;
    EXPECT_EQ(Texte(AdressesEnvoi::BoitesCopie(QString::fromUtf8(c.texte))), QString::fromUtf8(c.copie)) << c.texte;
  }
}

TEST(AdressesEnvoi, LExpediteurDonneSonAdressePourLEnveloppe) {
  EXPECT_EQ(AdressesEnvoi::BoiteExpediteur(QStringLiteral("Moi <moi@x.test>")).adresse, QStringLiteral("moi@x.test"));
  EXPECT_EQ(AdressesEnvoi::BoiteExpediteur(QStringLiteral("Moi <moi@x.test>")).nom, QStringLiteral("Moi"));
  EXPECT_EQ(AdressesEnvoi::BoiteExpediteur(QStringLiteral("moi@x.test")).adresse, QStringLiteral("moi@x.test"));
}

// The search finds the accept line holding the local port, then takes host and port from a connect
// line after it. Key case and blanks around the colon don't matter: "mail.x.test : 465" gives
// mail.x.test:465. Absent means that no accept line matched; Invalide means that one did but its
// connect line has no port.
TEST(ConfigStunnel, LeServeurReelSuitLaLigneDuPortLocal) {
  const struct {
    QStringList lignes;
    const char* port;
    LectureTunnel etat;
    const char* serveur;
  } cas[] = {
      {{"[smtp]", "accept = 127.0.0.1 : 2525", "connect = mail.x.test : 465"}, "2525", LectureTunnel::Trouve,
       "mail.x.test:465"},
      {{"accept=2525", "client = yes", "CONNECT = mail.x.test:587"}, "2525", LectureTunnel::Trouve,
       "mail.x.test:587"},
      // Compared as text: 25 finds the line of 2525.
      {{"accept = 127.0.0.1:2525", "connect = a.test:465"}, "25", LectureTunnel::Trouve, "a.test:465"},
      {{"accept = 127.0.0.1:1465", "connect = a.test:465"}, "2525", LectureTunnel::Absent, ""},
      {{}, "2525", LectureTunnel::Absent, ""},
      // The connect line may stand in a later section.
      {{"[pop]", "accept = 127.0.0.1:2525", "[smtp]", "connect = b.test:465"}, "2525", LectureTunnel::Trouve,
       "b.test:465"},
      {{"accept = 127.0.0.1:2525", "connect = b.test"}, "2525", LectureTunnel::Invalide, ""},
  };
  for (const auto& c : cas) {
    const ResultatTunnel r = ConfigStunnel::Chercher(c.lignes, QString::fromLatin1(c.port));
    EXPECT_EQ(r.etat, c.etat) << c.lignes.join(u'/').toStdString();
    // The server is compared only for a found tunnel; the empty text in the other rows is a filler
    // and isn't checked.
    if (r.etat == LectureTunnel::Trouve) {
      EXPECT_EQ(r.serveur.hote + u':' + r.serveur.port, QString::fromLatin1(c.serveur));
    }
  }
}

// With the box ticked the port picks the mode: 465 and 2465 start in TLS, while 587 and 25 must
// upgrade by STARTTLS. Unticked, even 465 only upgrades if the server offers it.
TEST(ClientSmtp, LaCaseTlsSuitLePort) {
  using Courrier::Chiffrement;
  EXPECT_EQ(Courrier::ChiffrementPour(true, 465), Chiffrement::Implicite);
  EXPECT_EQ(Courrier::ChiffrementPour(true, 2465), Chiffrement::Implicite);
  EXPECT_EQ(Courrier::ChiffrementPour(true, 587), Chiffrement::StartTlsExige);
  EXPECT_EQ(Courrier::ChiffrementPour(true, 25), Chiffrement::StartTlsExige);
  EXPECT_EQ(Courrier::ChiffrementPour(false, 465), Chiffrement::StartTlsSiOffert);
  // Zero is the refusal value, so port "0" itself counts as refused. 70000 is above 65535, the
  // highest TCP port, and "25a" shows that leading digits aren't enough.
  for (const char* port : {"", "x", "0", "70000", "25a"}) EXPECT_EQ(Courrier::PortValide(QString::fromLatin1(port)), 0);
  EXPECT_EQ(Courrier::PortValide(QStringLiteral(" 587 ")), 587);
}

// Only the charset value inside a meta tag changes; the quote style and the closing slash stay,
// and the same words in body text are left alone.
TEST(HtmlVersMime, LesDeclarationsDeCharsetDisentUtf8) {
  const struct {
    const char* avant;
    const char* apres;
  } cas[] = {
      {"<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1252\">",
       "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\">"},
      {"<META charset='iso-8859-1'/>", "<META charset='UTF-8'/>"},
      {"<p>charset=windows-1252</p>", "<p>charset=windows-1252</p>"},
  };
  for (const auto& c : cas)
    EXPECT_EQ(Courrier::DeclarerUtf8(QString::fromUtf8(c.avant)), QString::fromUtf8(c.apres)) << c.avant;
}

class ConstructionMimeTest : public EnvironnementTest {};

// A line break in a header value would start a new header, here a hidden Bcc. In the receipt
// address or a recipient's name it makes the build fail at the Construction stage; in the subject
// it is neutralised and the build succeeds.
TEST_F(ConstructionMimeTest, UnRetourALaLigneDansUnEnteteEstRefuse) {
  const QString sortie = Racine() + QStringLiteral("/m.eml");
  Courrier::MessageSortant m;
  m.expediteur = {QStringLiteral("Moi"), QStringLiteral("moi@x.test")};
  m.a = {{QStringLiteral("Jean"), QStringLiteral("jean@y.test")}};
  m.html = QStringLiteral("<html>x</html>");
  m.accuseLecture = QStringLiteral("moi@x.test\r\nBcc: espion@z.test");
  EXPECT_EQ(Courrier::ConstruireMime(m, sortie).etape, Courrier::EtapeMime::Construction);
  // The same message is reused, so each bad value is removed before the next is set; otherwise the
  // earlier one could cause the refusal.
  m.accuseLecture.clear();
  m.a[0].nom = QStringLiteral("Jean\r\nBcc: espion@z.test");
  EXPECT_EQ(Courrier::ConstruireMime(m, sortie).etape, Courrier::EtapeMime::Construction);
  // The subject's line breaks become blanks.
  m.a[0].nom = QStringLiteral("Jean");
  m.sujet = QStringLiteral("Un\r\nBcc: espion@z.test");
  ASSERT_TRUE(Courrier::ConstruireMime(m, sortie).ok);
  const QJsonObject lu = PairSmtp::LireEml(sortie);
  // The written file is read back to show that the Bcc text stayed within the subject. CR and LF
  // each become a blank, hence the two blanks after "Un".
  EXPECT_FALSE(lu[QStringLiteral("entetes")].toObject().contains(QStringLiteral("bcc")));
  EXPECT_EQ(lu[QStringLiteral("entetes")].toObject()[QStringLiteral("subject")].toArray().first().toString(),
            QStringLiteral("Un  Bcc: espion@z.test"));
}

TEST_F(ConstructionMimeTest, DesLignesTropLonguesPassentEnQuotedPrintable) {
  const QString sortie = Racine() + QStringLiteral("/m.eml");
  Courrier::MessageSortant m;
  m.expediteur = {QString(), QStringLiteral("moi@x.test")};
  m.a = {{QString(), QStringLiteral("jean@y.test")}};
  // 1200 "é" on one line take 2400 bytes in UTF-8, over the 998 that a mail line may hold, so the
  // body can't go out as it is.
  m.html = QStringLiteral("<html>") + QString(1200, u'é') + QStringLiteral("</html>");
  ASSERT_TRUE(Courrier::ConstruireMime(m, sortie).ok);
  const QJsonObject lu = PairSmtp::LireEml(sortie);
  const QJsonObject partie = lu[QStringLiteral("parties")].toArray().first().toObject();
  EXPECT_EQ(partie[QStringLiteral("cte")].toString(), QStringLiteral("quoted-printable"));
  EXPECT_EQ(partie[QStringLiteral("texte")].toString().trimmed(), m.html);
  // Still not ASCII but short: line length, not the accent, decides between quoted-printable and
  // 8bit.
  m.html = QStringLiteral("<html>Café</html>");
  ASSERT_TRUE(Courrier::ConstruireMime(m, sortie).ok);
  EXPECT_EQ(PairSmtp::LireEml(sortie)[QStringLiteral("parties")].toArray().first().toObject()[QStringLiteral("cte")].toString(),
            QStringLiteral("8bit"));
}

}  // namespace
