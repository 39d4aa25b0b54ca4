// The account's files of the POP3 retrieval and the masking of the session
// transcript.

#include "EnvironnementTest.h"
#include "mail/FichiersPop3.h"
#include "platform/courrier/ClientPop3.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

using FichiersPop3Test = EnvironnementTest;

// User and host are joined by "#" into a key that becomes part of a file name. A slash would start
// a subfolder there and a NUL character cannot appear in a name, so both turn into an underscore,
// while "@" and "#" stay readable.
TEST_F(FichiersPop3Test, LaCleDuCompteGardeArobaseEtDieseMaisPasLaBarre) {
  EXPECT_EQ(FichiersPop3::CleCompte(QStringLiteral("j/dupont@x.fr"), QStringLiteral("pop.x.fr")),
            QStringLiteral("j_dupont@x.fr#pop.x.fr"));
  EXPECT_EQ(FichiersPop3::CleCompte(QStringLiteral("a") + QChar(u'\0') + QStringLiteral("b"), QStringLiteral("h")),
            QStringLiteral("a_b#h"));
  EXPECT_TRUE(FichiersPop3::FichierUidl(QStringLiteral("a@b#h")).endsWith(QStringLiteral("/BX_pop3session_a@b#h_UIDLs.txt")));
  EXPECT_TRUE(FichiersPop3::FichierLog(QStringLiteral("a@b#h")).endsWith(QStringLiteral("/BX_pop3session_a@b#h_log.txt")));
}

TEST_F(FichiersPop3Test, UnIdentifiantMisEnTetePrecedeLesAutres) {
  const QString fichier = FichiersPop3::FichierUidl(QStringLiteral("k"));
  // The file is created empty first, then each identifier is put in front, so the newest comes
  // first. An identifier is followed by a blank line, and LireUidl keeps these blanks as empty
  // entries: two identifiers give four entries, with none added for the final line break.
  ASSERT_TRUE(FichiersPop3::EcrireUidl(fichier, {}));
  ASSERT_TRUE(FichiersPop3::AjouterEnTete(fichier, QStringLiteral("vieux1")));
  ASSERT_TRUE(FichiersPop3::AjouterEnTete(fichier, QStringLiteral("vieux2")));
  QFile f(fichier);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), QByteArray("vieux2\r\n\r\nvieux1\r\n\r\n"));
  EXPECT_EQ(FichiersPop3::LireUidl(fichier),
            QStringList({QStringLiteral("vieux2"), QString(), QStringLiteral("vieux1"), QString()}));
}

// The stored lines in file order, the identifiers in server order, and the expected index in the
// server list counted from 0, or -1 when nothing matches.
struct CasPosition {
  QStringList lignes;
  QStringList serveur;
  qsizetype attendu;
};

TEST(PositionConnue, LaPremiereLigneQuiCorrespondDecide) {
  // The order of the stored lines decides, not that of the server. In the first case "c" is found
  // at index 2, so "b" is not looked at; in the second "x" is unknown and the blank is passed
  // over, so "b" gives 1. A blank line never matches, even when the server lists an empty
  // identifier.
  const CasPosition cas[] = {
      {{QStringLiteral("c"), QString(), QStringLiteral("b")}, {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}, 2},
      {{QStringLiteral("x"), QString(), QStringLiteral("b")}, {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}, 1},
      {{QString(), QString()}, {QString(), QStringLiteral("a")}, -1},
      {{QStringLiteral("x")}, {QStringLiteral("a")}, -1},
      {{}, {QStringLiteral("a")}, -1},
      // An identifier twice on the server: the search from the last position finds the later one.
      {{QStringLiteral("a")}, {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("a")}, 2},
  };
  for (const CasPosition& c : cas)
    EXPECT_EQ(FichiersPop3::PositionConnue(c.lignes, FichiersPop3::Positions(c.serveur)), c.attendu)
        << c.lignes.join(u',').toStdString();
}

TEST(TranscriptionPop3, LesLignesDeConnexionSontMasquees) {
  // The masking depends on the exchange so far. PASS and AUTH PLAIN are masked within their own
  // line, but after AUTH LOGIN the client's two answers carry no command word and are masked
  // whole. Once the server has accepted the login, STAT is written out again. The user name and
  // the server's prompts stay readable.
  Courrier::TranscriptionPop3 t;
  t.Recu("+OK pret\r\n");
  t.Envoye("USER jean\r\n");
  t.Envoye("PASS s3cret\r\n");
  t.Recu("+OK\r\n");
  t.Envoye("AUTH PLAIN AGplYW4AczNjcmV0\r\n");
  t.Recu("+OK\r\n");
  t.Envoye("AUTH LOGIN\r\n");
  t.Recu("+ VXNlcm5hbWU6\r\n");
  t.Envoye("amVhbg==\r\n");
  t.Recu("+ UGFzc3dvcmQ6\r\n");
  t.Envoye("czNjcmV0\r\n");
  t.Recu("+OK Logged in.\r\n");
  t.Envoye("STAT\r\n");
  EXPECT_EQ(t.Texte(), QStringLiteral("< +OK pret\r\n> USER jean\r\n> PASS ****\r\n< +OK\r\n> AUTH PLAIN ****\r\n< +OK\r\n"
                                      "> AUTH LOGIN\r\n< + VXNlcm5hbWU6\r\n> ****\r\n< + UGFzc3dvcmQ6\r\n> ****\r\n"
                                      "< +OK Logged in.\r\n> STAT\r\n"));
}

TEST(Masquer, ToutesLesFormesDuMotDePasseDisparaissent) {
  // The second and third words are the forms in which the password travels in the AUTH LOGIN and
  // AUTH PLAIN lines of the transcript above. Each is replaced as a whole and the text around it
  // is kept.
  const QString texte = QStringLiteral("s3cret czNjcmV0 AGplYW4AczNjcmV0 reste");
  EXPECT_EQ(FichiersPop3::Masquer(texte, QStringLiteral("jean"), QStringLiteral("s3cret")),
            QStringLiteral("**** **** **** reste"));
}

}  // namespace
