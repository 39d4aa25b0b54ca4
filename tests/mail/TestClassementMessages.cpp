// The verdicts that type received mail, on messages read by GMime and a real
// database for the known-sender look-ups.

#include "CourrielTest.h"
#include "BaseTest.h"
#include "core/BaseDonnees.h"
#include "core/Principale.h"
#include "mail/ClassementMessages.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// BaseTest supplies the database where senders are looked up; the messages are built in memory and
// parsed like received ones.
class ClassementTest : public BaseTest {
 protected:
  // The date is fixed, so no verdict can depend on the day the tests run.
  static MessageRecu Message(const QString& de, const QString& sujet, const QString& texte,
                             const QStringList& entetes = {}) {
    CourrielTest c;
    c.de = de;
    c.sujet = sujet;
    c.texte = texte;
    c.entetes = entetes;
    c.date = QDateTime(QDate(2026, 3, 10), QTime(10, 0));
    return c.Message();
  }
  // Lines are joined by CRLF without a final one, so the position of a line in the list is its
  // position in the body.
  static QString Corps(const QStringList& lignes) { return lignes.join(QStringLiteral("\r\n")); }
};

// A sender that these tests put neither in the tables nor in the settings: with it, no exemption
// hides what the headers or the text decide.
const QString kInconnu = QStringLiteral("Paul <paul@inconnu.fr>");

}  // namespace

TEST_F(ClassementTest, RetourNonDistribue) {
  // The rows separate sender from subject. "Delivery Status Notification" is enough from an
  // ordinary address, while "Undeliverable:" and "Returned mail" count when the postmaster sends
  // them, in whatever case the address is written.
  const struct {
    const char16_t* de;
    const char16_t* sujet;
    const char* verdict;
  } cas[] = {
      {u"Mailer <mailer-daemon@x.fr>", u"Undelivered Mail Returned to Sender", "A/R"},
      {u"a@x.fr", u"Delivery Status Notification (Failure)", "A/R"},
      {u"PostMaster@x.fr", u"Undeliverable: Devis", "A/R"},
      {u"jean@x.fr", u"Undeliverable: Devis", ""},
      {u"postmaster@x.fr", u"Returned mail: see transcript", "A/R"},
      {u"jean@x.fr", u"Returned mail", ""},
      {u"jean@x.fr", u"Devis", ""},
  };
  // QString compares a null string equal to an empty one, so "" in the table accepts either form
  // of "no verdict".
  for (const auto& c : cas)
    EXPECT_EQ(EstRetourNonDistribue(Message(QString::fromUtf16(c.de), QString::fromUtf16(c.sujet), {})),
              QLatin1String(c.verdict))
        << QString::fromUtf16(c.sujet).toStdString();
}

TEST_F(ClassementTest, NewsletterParAdresseEtSujet) {
  // In the address a mark may be part of a longer word, as in "monemail" or "bonplans.paris". In
  // the subject "NEWS" has to stand apart: "La NEWS du mois" counts and "Newsroom" does not.
  const struct {
    const char16_t* de;
    const char16_t* sujet;
    const char* verdict;
  } cas[] = {
      {u"info@news.shop.fr", u"Soldes", "NEWS"},       {u"bonplans.paris@x.fr", u"x", "NEWS"},
      {u"contact@lettre.x.fr", u"x", "NEWS"},          {u"monemail@x.fr", u"x", "NEWS"},
      {u"a@x.fr", u"La NEWS du mois", "NEWS"},         {u"a@x.fr", u"Lettre d'information", "NEWS"},
      {u"a@x.fr", u"Newsroom", ""},                    {u"a@x.fr", u"Devis", ""},
  };
  for (const auto& c : cas)
    EXPECT_EQ(EstNewsletter(Message(QString::fromUtf16(c.de), QString::fromUtf16(c.sujet), QStringLiteral("Bonjour"))),
              QLatin1String(c.verdict))
        << QString::fromUtf16(c.de).toStdString();
}

TEST_F(ClassementTest, CompteursDesinscriptionEtAbonnement) {
  // Twelve neutral lines, in spite of the name. The position of a phrase matters to the verdict,
  // so each case replaces chosen lines and leaves the others as padding.
  const QStringList huit{QStringLiteral("Bonjour"), QStringLiteral("l2"), QStringLiteral("l3"), QStringLiteral("l4"),
                         QStringLiteral("l5"),      QStringLiteral("l6"), QStringLiteral("l7"), QStringLiteral("l8"),
                         QStringLiteral("l9"),      QStringLiteral("l10"), QStringLiteral("l11"), QStringLiteral("l12")};
  // Line numbers count from 1 and must stay within 1 to 12: {3, text} overwrites index 2 of a
  // copy, and the model list is left as it was.
  auto avec = [&](std::initializer_list<std::pair<int, const char16_t*>> lignes) {
    QStringList l = huit;
    for (const auto& [i, t] : lignes) l[i - 1] = QString::fromUtf16(t);
    return Corps(l);
  };
  const QStringList drapeau{QStringLiteral("X-SpamTag: YES")};
  const struct {
    QString corps;
    QStringList entetes;
    const char* verdict;
  } cas[] = {
      {avec({{2, u"Lisez cette newsletter"}, {3, u"  désinscription  "}}), {}, "NEWS"},
      {avec({{8, u"cette newsletter et désinscription"}}), {}, ""},
      {avec({{3, u"désinscription"}}), drapeau, "SPAM"},
      {avec({{3, u"désinscription"}}), {}, ""},
      {avec({{12, u"Pour vous désabonner"}, {1, u"Afficher la version web"}}), {}, "NEWS"},
      {avec({{1, u"Afficher la version web"}}), drapeau, "SPAM"},
      // A phrase in the head and one in the tail, no subscription phrase.
      {avec({{1, u"désinscription"}, {11, u"ne plus recevoir"}}), drapeau, ""},
      {avec({{2, u"en tant qu'abonné"}, {11, u"Vous ne souhaitez plus recevoir"}}), {}, "NEWS"},
  };
  // The blanks around "  désinscription  " in the first row check that lines are trimmed before
  // they are compared.
  for (const auto& c : cas) {
    EXPECT_EQ(EstNewsletter(Message(kInconnu, QStringLiteral("Info"), c.corps, c.entetes)), QLatin1String(c.verdict))
        << c.corps.toStdString();
    // The same mail with LF line ends, as Maildir keeps them.
    CourrielTest lf;
    lf.de = kInconnu;
    lf.sujet = QStringLiteral("Info");
    lf.texte = c.corps;
    lf.entetes = c.entetes;
    // With LF ends the same phrases must fall on the same line numbers; a reader that split on
    // CRLF alone would see a single line.
    lf.finsLF = true;
    EXPECT_EQ(EstNewsletter(lf.Message()), QLatin1String(c.verdict)) << "LF " << c.corps.toStdString();
  }
}

TEST_F(ClassementTest, EntetesDeFiltre) {
  // Three ways to a verdict: a marker header by its words, with VIRUS winning over SPAM when both
  // stand there; a numeric score against a threshold, so 6.5 over 5 is SPAM and 4.9 is not; a
  // level counted in stars, where "****" equals 4 and reaches a threshold of 4. A threshold of 0
  // gives no verdict, and "seuil=" is not read as a threshold while "required=" is.
  const struct {
    QStringList entetes;
    const char* verdict;
  } cas[] = {
      {{QStringLiteral("X-SpamFlag: SPAM")}, "SPAM"},
      // "YES" names neither SPAM nor VIRUS: no header verdict.
      {{QStringLiteral("X-SpamFlag: YES")}, ""},
      {{QStringLiteral("X-SpamFlag: YES VIRUS")}, "VIRUS"},
      {{QStringLiteral("X-SpamState: virus spam")}, "VIRUS"},
      {{QStringLiteral("X-SpamFlag: NO")}, ""},
      // The hyphen keeps these from the markers.
      {{QStringLiteral("X-Spam-State: YES (virus)")}, ""},
      {{QStringLiteral("X-Spam-Flag: YES")}, ""},
      {{QStringLiteral("X-SpamTag: YES")}, "SPAM"},
      {{QStringLiteral("X-SpamTag: NO")}, ""},
      {{QStringLiteral("X-SpamScore: 6,5"), QStringLiteral("X-Required: 5")}, "SPAM"},
      {{QStringLiteral("X-SpamScore: 6.5"), QStringLiteral("X-Required: 5")}, "SPAM"},
      {{QStringLiteral("X-SpamScore: 4.9"), QStringLiteral("X-Required: 5")}, ""},
      {{QStringLiteral("X-SpamScore: 6.5"), QStringLiteral("X-Required: 0")}, ""},
      {{QStringLiteral("X-SpamLevel: ****"), QStringLiteral("X-Threshold: 4")}, "SPAM"},
      {{QStringLiteral("X-SpamLevel: ****"), QStringLiteral("X-Threshold: 5")}, ""},
      {{QStringLiteral("X-SpamScore: 7 (seuil=5.0 auto)")}, ""},
      {{QStringLiteral("X-SpamScore: 7"), QStringLiteral("X-Info: required=5.0 tests=A")}, "SPAM"},
  };
  // Sender, subject and body are neutral, which leaves the headers as the one source of the
  // verdict.
  for (const auto& c : cas)
    EXPECT_EQ(EstSpam(Message(kInconnu, QStringLiteral("Bonjour"), QStringLiteral("Bonjour"), c.entetes)),
              QLatin1String(c.verdict))
        << c.entetes.join(u'|').toStdString();
}

TEST_F(ClassementTest, NombresAuPointEtALaVirgule) {
  // Blanks around the number, a sign, an exponent and either decimal mark are accepted. "inf" and
  // "nan" are refused although usual floating-point parsers take them: compared with a threshold
  // they would give meaningless verdicts.
  for (const char* oui : {"6.5", "6,5", "-2", " 5 ", "1e3"}) EXPECT_TRUE(EstNombre(QLatin1String(oui))) << oui;
  for (const char* non : {"", "6.5.1", "abc", "5(auto)", "inf", "nan"}) EXPECT_FALSE(EstNombre(QLatin1String(non))) << non;
  // These two functions get headers already put in capitals, with no blank after the colon.
  EXPECT_DOUBLE_EQ(LireScoreSpam(QStringLiteral("X-SPAMSCORE:6,5\r\nX-SPAMLEVEL:**")), 6.5);
  // A score that is no number falls back on the stars of the level header, three here; the later
  // "X-SPAMSCORE:9" is not tried.
  EXPECT_DOUBLE_EQ(LireScoreSpam(QStringLiteral("X-SPAMSCORE:abc\r\nX-SPAMLEVEL:***\r\nX-SPAMSCORE:9")), 3);
  // The number at the start is enough: "5.0AUTO" gives 5. Without any number the result is 0,
  // which the score comparison treats as no threshold.
  EXPECT_DOUBLE_EQ(LireSeuilSpam(QStringLiteral("X-A:1\r\nX-REQUIRED:5.0AUTO")), 5);
  EXPECT_DOUBLE_EQ(LireSeuilSpam(QStringLiteral("X-THRESHOLD:AUCUN")), 0);
}

TEST_F(ClassementTest, ExpediteursConnusExemptes) {
  Principale::Perso.DefinirTexte(QStringLiteral("MonEmail"), QStringLiteral("moi@brennix.test"));
  Principale::Public.DefinirTexte(QStringLiteral("EmailSociete"), QStringLiteral("info@brennix.test"));
  // The stored address has capitals and the mail's has none, so the look-up must ignore case. The
  // addresses also contain "news" and "spam", words that could otherwise count against their
  // senders.
  ASSERT_TRUE(base->Executer(QStringLiteral("INSERT INTO Contacts (NumSoc, Nom, Email) VALUES (1, 'C', 'News@Client.fr')")));
  ASSERT_TRUE(base->Executer(QStringLiteral("INSERT INTO Societes (RaisonSociale, Email) VALUES ('S', 'spam@societe.fr')")));
  const QStringList drapeau{QStringLiteral("X-SpamTag: YES")};
  const struct {
    const char* de;
    const char* verdict;
  } cas[] = {
      {"moi@brennix.test", ""},  {"info@brennix.test", ""}, {"news@client.fr", ""}, {"spam@societe.fr", ""},
      {"MOI@brennix.test", "SPAM"},  // the own addresses compare exactly
      {"x@inconnu.fr", "SPAM"},
  };
  for (const auto& c : cas) {
    EXPECT_EQ(EstSpam(Message(QLatin1String(c.de), QStringLiteral("x"), QStringLiteral("x"), drapeau)),
              QLatin1String(c.verdict))
        << c.de;
    // The same senders go through the newsletter check: an exempt one gets no verdict even with
    // "newsletter" in the subject, and one that is SPAM above is NEWS here.
    EXPECT_EQ(EstNewsletter(Message(QLatin1String(c.de), QStringLiteral("La newsletter"), QStringLiteral("x"))),
              QLatin1String(*c.verdict ? "NEWS" : ""))
        << c.de;
  }
}

TEST_F(ClassementTest, BaseInjoignableSansVerdict) {
  // The connection is closed before the path changes; one still open would go on answering from
  // the real database.
  FermerConnexion();
  Principale::Chemin = Racine() + QStringLiteral("/absent");
  // When the known senders cannot be looked up, the mail is left without a verdict, so a customer
  // is not filed as spam because the database was out of reach.
  EXPECT_EQ(EstSpam(Message(kInconnu, QStringLiteral("SPAM"), QStringLiteral("x"))), QString());
}

TEST_F(ClassementTest, ClasserMessage) {
  // With the receipt phrase in front, 18000 characters exceed the length allowed for a receipt and
  // 17000 do not.
  const QString longTexte = QString(18000, u'x');
  // The rows pin which rule wins. A job board such as LinkedIn exempts the mail even beside a
  // ".ru" link; the foreign link is matched in lower case; the receipt phrase is recognised in
  // quoted-printable and as HTML entities; a delivery failure wins over "cliquez ici", and so does
  // the "a souhaité vous envoyer" wording, which ends without a verdict.
  const struct {
    QString texte;
    const char* verdict;
  } cas[] = {
      {QStringLiteral("voir linkedin et http://x.ru/"), ""},
      {QStringLiteral("profil LinkedIn"), ""},
      {QStringLiteral("http://promo.ru/ achat"), "SPAM"},
      {QStringLiteral("http://promo.cn/"), "SPAM"},
      {QStringLiteral("http://PROMO.RU/ achat"), ""},
      {QStringLiteral("Notre newsletter"), "NEWS"},
      {QStringLiteral("LETTRE DE CANDIDATURE"), ""},
      {QStringLiteral("Accus=C3=A9 de r=C3=A9ception"), "A/R"},
      {QStringLiteral("Accus&eacute; de r&eacute;ception ") + longTexte, "SPAM"},  // too long for a receipt...
      {QStringLiteral("Accusé de réception ") + QString(17000, u'x'), "A/R"},
      {QStringLiteral("Delivery failed\r\nORIGINAL MESSAGE HEADERS\r\ncliquez ici"), "A/R"},
      {QStringLiteral("rapport\r\nORIGINAL MESSAGE HEADERS\r\ncliquez ici pharma"), ""},
      {QStringLiteral("Mr X a souhaité vous envoyer cliquez ici"), ""},
      {QStringLiteral("Cliquez ici"), "SPAM"},
      {QStringLiteral("Cliquer ici pour l'APEC"), ""},
      {QStringLiteral("Cliquer ici"), "SPAM"},
      {QStringLiteral("Thank you for your order ru"), ""},
      {QStringLiteral("Thank you for your order ru now"), "SPAM"},
      {QStringLiteral("Bonjour, voici le devis"), ""},
  };
  for (const auto& c : cas) {
    QString texte = c.texte;
    // Added to the 18000-character row alone: the 17000 one does not end with the whole padding.
    // Once the text is too long for a receipt, this phrase is what makes it SPAM, which shows that
    // the later rules still run.
    if (texte.endsWith(longTexte)) texte += QStringLiteral(" cliquez ici");
    EXPECT_EQ(ClasserMessage(texte), QLatin1String(c.verdict)) << texte.left(60).toStdString();
  }
}

TEST_F(ClassementTest, ClasserMessageLitLeDebutDecodeSeulement) {
  // Entities shrink the text: 40000 of them still give the first 30000
  // normalised characters their true content.
  QString texte;
  // 40000 references of 8 characters make 320000 raw characters but 40000 letters once decoded. A
  // word placed after them lies beyond the first 30000 either way, and one placed before them lies
  // inside.
  for (int i = 0; i < 40000; ++i) texte += QStringLiteral("&eacute;");
  EXPECT_EQ(ClasserMessage(QString(texte + QStringLiteral(" newsletter"))), QString());
  EXPECT_EQ(ClasserMessage(QString(QStringLiteral("newsletter ") + texte)), QStringLiteral("NEWS"));
  // A job board named anywhere in a large mail still exempts it.
  QString grand(1000000, u'A');
  // The job board stands a million characters in, far past the part read for the phrases, so the
  // exemption needs a search of its own over the whole text.
  grand += QStringLiteral(" Viadeo ");
  EXPECT_EQ(ClasserMessage(QString(QStringLiteral("cliquez ici ") + grand)), QString());
}

// The verdict read from the raw bytes is the verdict of the whole MIME text,
// and the beginning of the MIME text made from the first bytes is the
// beginning of the whole: real mails (LF line ends, HTML references, a
// base64 picture, quoted-printable), and made ones whose job-board name
// sits in a base64 attachment, whose foreign domain ends a long mail, whose
// line ends are lone CR or LF, whose 32 K prefix ends inside a reference or
// between the CR and the LF of a line end.
TEST_F(ClassementTest, LeVerdictDesOctetsEstCeluiDuTexteMime) {
  QList<QByteArray> bruts;
  // The folder comes from a build definition. However many real mails it holds, the made ones are
  // added after them and keep their places from the end of the list.
  for (const QFileInfo& f : QDir(QStringLiteral(BRENNIX_MESSAGES)).entryInfoList({QStringLiteral("*.eml")}, QDir::Files)) {
    QFile fichier(f.filePath());
    ASSERT_TRUE(fichier.open(QIODevice::ReadOnly));
    bruts << fichier.readAll();
  }
  const QByteArray entete = "From: a@b.fr\r\nSubject: x\r\nContent-Type: text/plain\r\n\r\n";
  // The encoded attachment happens to contain the letters "apec". Since the search covers the MIME
  // text as it stands, encoded parts included, that is enough to exempt "cliquez ici".
  const QByteArray piece = "Content-Type: multipart/mixed; boundary=L\r\n\r\n--L\r\n\r\ncliquez ici\r\n--L\r\n"
                           "Content-Transfer-Encoding: base64\r\n\r\nQUJDapecREVG\r\n--L--\r\n";
  bruts << "From: a@b.fr\r\n" + piece;
  // The link comes after 100000 letters, so a verdict taken from the first bytes alone would miss
  // it. The next mail has the link in capitals, which does not count, and a phrase too far in to
  // count either.
  bruts << entete + QByteArray(100000, 'a') + " http://promo.ru/";
  bruts << entete + QByteArray(100000, 'a') + " http://PROMO.RU/ cliquez ici";
  bruts << QByteArray("From: a@b.fr\nSubject: x\n\nligne\nnewsletter\n") + QByteArray(70000, 'z');
  bruts << QByteArray("From: a@b.fr\rSubject: x\r\rCliquez ici\rmerci\r") + QByteArray(40000, 'y') + "\r";
  // The header takes 54 bytes; 4089 references of 8 bytes bring the total to 32766. The next
  // "&eacute;" then starts two bytes before 32768, and a prefix of that length ends on "&e".
  QByteArray references = entete;
  while (references.size() < 32768 - 3) references += "&eacute;";
  bruts << references + "&eacute; newsletter" + QByteArray(40000, ' ') + "cliquer ici";
  // 14 bytes of header and 32753 letters make 32767, so the CR is the last byte of a 32768-byte
  // prefix and its LF the first byte after it. Read apart, the two could count as two line ends.
  QByteArray coupe = QByteArray("From: a@b.fr\n\n") + QByteArray(32768 - 15, 'c');
  bruts << coupe + "\r\nUNDISCLOSED\r\n";
  bruts << QByteArray("From: a@b.fr\r\n\r\nAccus=C3=A9 de r=C3=A9ception=\r\n") + QByteArray(32760, 'd') + "=\r\nLU LE ";
  for (const QByteArray& brut : bruts) {
    const MessageRecu message = MessageRecu::DepuisOctets(brut);
    // Two objects from the same bytes: one gives the verdict from the bytes, the other is asked
    // for its whole MIME text, so neither call can profit from work the other may have kept.
    const MessageRecu copie = MessageRecu::DepuisOctets(brut);
    ASSERT_TRUE(message.EstCharge()) << brut.left(60).toStdString();
    EXPECT_EQ(ClasserMessage(message), ClasserMessage(copie.TexteMime())) << brut.left(60).toStdString();
    // 16 and its neighbours fall near the end of the short headers, 32768 is the prefix size the
    // made mails aim at, and 65536 exceeds several of them, where left() returns the whole text.
    // Each length uses a new object.
    for (qsizetype longueur : {qsizetype(1), qsizetype(15), qsizetype(16), qsizetype(17), qsizetype(32768),
                               qsizetype(65536), brut.size() - 1, brut.size()})
      EXPECT_EQ(MessageRecu::DepuisOctets(brut).DebutTexteMime(longueur), copie.TexteMime().left(longueur))
          << longueur << " " << brut.left(60).toStdString();
  }
  EXPECT_EQ(ClasserMessage(MessageRecu::DepuisOctets(bruts.at(bruts.size() - 8))), QString());  // apec in base64
  // Both indexes count back from the end of the list, where eight made mails stand: minus 8 is the
  // base64 attachment and minus 7 the lower-case link. A mail appended to the list shifts them.
  EXPECT_EQ(ClasserMessage(MessageRecu::DepuisOctets(bruts.at(bruts.size() - 7))), QStringLiteral("SPAM"));
}

// A long mail is read in parts: a job-board name or a foreign domain found
// wherever it stands, astride the limit of two parts included, in the MIME
// text and in the raw bytes.
TEST_F(ClassementTest, UnNomAChevalSurDeuxPartiesEstTrouve) {
  const qsizetype n = 8192;
  for (const char* nom : {"centre-emploi", "Viadeo", "http://promo.ru/"}) {
    // The dot tells the two kinds apart: the link is SPAM by itself, while the two job boards
    // cancel the "cliquez ici" of the body.
    const QString verdict = QString::fromLatin1(nom).contains(u'.') ? QStringLiteral("SPAM") : QString();
    for (qsizetype limite : {n / 8, n / 4, 3 * n / 8, n / 2, 5 * n / 8, 3 * n / 4, 7 * n / 8, n}) {
      // The link, the longest name, has 16 characters and follows a blank. From -16 its last
      // character touches the limit and at 2 it lies wholly beyond, so every cut through each name
      // is tried.
      for (qsizetype decalage = -16; decalage <= 2; ++decalage) {
        // 16 bytes of header and n - 16 letters put " cliquez ici" exactly at n. The insertions
        // run from 1008 to 8194, well past the header.
        QByteArray brut = "From: a@b.fr\r\n\r\n" + QByteArray(n - 16, 'x') + " cliquez ici";
        const qsizetype position = qBound<qsizetype>(0, limite + decalage, brut.size() - 1);
        brut.insert(position, QByteArray(" ") + nom + " ");
        const MessageRecu message = MessageRecu::DepuisOctets(brut);
        // The decoded text and the raw bytes are read by separate paths, so each position is
        // checked on both.
        EXPECT_EQ(ClasserMessage(message.TexteMime()), verdict) << nom << " " << position;
        EXPECT_EQ(ClasserMessage(message), verdict) << nom << " " << position;
      }
    }
  }
}
