// The composer's rules without its window: height, recipient check, the HTML
// made ready to send, the event's detail and the journal it goes to.

#include "mail/MailSaisi.h"

#include <gtest/gtest.h>

namespace {

// Calls the composer's functions directly with texts and numbers and compares their results, so no
// window or database is needed. Each test is a small table or a few calls, independent of the
// others.
TEST(MailSaisiTest, LaHauteurDuComposeur) {
  // The composer is 2000 lower than the main window, up to 13000: 14999 gives 12999, and from
  // 15000 on it stays at 13000.
  const std::pair<int, int> cas[] = {{12000, 10000}, {14999, 12999}, {15000, 13000}, {16000, 13000}};
  for (const auto& [principale, composeur] : cas) EXPECT_EQ(MailSaisi::HauteurComposeur(principale), composeur) << principale;
}

TEST(MailSaisiTest, LeDestinataireDoitPorterUnArobaseEtUnPoint) {
  // The order of the two signs does not matter, nor what surrounds them: "a@x;b.c" passes.
  const std::pair<const char*, bool> cas[] = {{"jean", false},          {"jean@exemple", false}, {"jean.dupre", false},
                                              {"jean@exemple.fr", true}, {"a@x;b.c", true},         {"", false}};
  for (const auto& [texte, valide] : cas)
    EXPECT_EQ(MailSaisi::DestinataireValide(QString::fromUtf8(texte)), valide) << texte;
}

TEST(MailSaisiTest, LeHtmlPerdLesMarquesDuCorrecteurEtLApostropheTypographiqueApresUnL) {
  // The SPAN stays and loses its style. The curly apostrophe turns straight after a small "l", not
  // after "d" or "L".
  EXPECT_EQ(MailSaisi::PreparerHtml(QStringLiteral("<SPAN style=\"BORDER-BOTTOM: red 2px dashed\">fote</SPAN> "
                                                   "l\u2019été, d\u2019abord, L\u2019an")),
            QStringLiteral("<SPAN>fote</SPAN> l'été, d\u2019abord, L\u2019an"));
}

TEST(MailSaisiTest, LeDetailDuJournal) {
  // Apostrophes in the subject and body become blanks in the detail.
  MailSaisi::Mail mail{QStringLiteral("Jean<jean@x.test>"), QStringLiteral("a@x.test,b@y.test"),
                       QStringLiteral("c@z.test"), QStringLiteral("L'offre d'été"),
                       QStringLiteral("Bonjour,\r\nl'équipe"), {QStringLiteral("a.pdf"), QStringLiteral("b.doc")}};
  EXPECT_EQ(MailSaisi::TexteDetail(mail),
            QStringLiteral("Envoi E-mail à Jean<jean@x.test>\r\nL offre d été\r\nCopie : a@x.test,b@y.test\r\n"
                           "Cci : c@z.test\r\nPJ : a.pdf, b.doc\r\n_______________________________________\r\n"
                           "Bonjour,\r\nl équipe"));
  mail.copie.clear();
  mail.copieI.clear();
  mail.piecesJointes = {QStringLiteral("a.pdf")};
  // Empty copies leave no line, so the attachments come third, right after the subject, followed
  // by the 39 underscores.
  EXPECT_EQ(MailSaisi::TexteDetail(mail).split(QStringLiteral("\r\n")).mid(2, 2),
            (QStringList{QStringLiteral("PJ : a.pdf"), QString(39, u'_')}));
}

TEST(MailSaisiTest, LeJournalDuMail) {
  struct Cas {
    const char* numSoc;
    const char* ecran;
    qint64 journal;
  };
  // "-1" hands over to the screen's number, blanks trimmed; "0" does not, and gives 0 though the
  // screen says 7.
  const Cas cas[] = {{"5", "7", 5}, {"-1", "7", 7}, {"-1", "", 0}, {"-1", " 12 ", 12}, {"", "", 0}, {"0", "7", 0}};
  for (const Cas& c : cas)
    EXPECT_EQ(MailSaisi::SocieteDuJournal(QString::fromLatin1(c.numSoc), QString::fromLatin1(c.ecran)), c.journal)
        << c.numSoc << " / " << c.ecran;
}

TEST(MailSaisiTest, LesPiecesJointesSontJointesParPointVirgule) {
  EXPECT_EQ(MailSaisi::ListePiecesJointes(QStringLiteral("/tmp/PjMail"), {QStringLiteral("a.pdf"), QStringLiteral("b.doc")}),
            QStringLiteral("/tmp/PjMail/a.pdf;/tmp/PjMail/b.doc"));
  // No files gives an empty text, not the folder alone.
  EXPECT_EQ(MailSaisi::ListePiecesJointes(QStringLiteral("/tmp/PjMail"), {}), QString());
}

}  // namespace
