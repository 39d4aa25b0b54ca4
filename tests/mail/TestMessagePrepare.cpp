// A message built ahead of its send on the SMTP channel, its transfer
// started: the send that follows delivers what its own texts and account
// give now, whether they are the ones prepared or not, and a preparation no
// send takes delivers nothing (checked at real aiosmtpd peers).

#include "EnvoiTest.h"
#include "core/Horloge.h"
#include "core/Principale.h"
#include "mail/ModEmails.h"
#include "platform/courrier/ClientSmtp.h"

#include <QJsonArray>
#include <functional>
#include <memory>

namespace {

// Prepares a mail with PreparerEmail, sends one with EnvoyerEmail and reads at local SMTP peers
// what really arrived. Compte names the peer in the settings and TypeEnvoi "2" chooses the SMTP
// channel; both are read when preparing and again when sending, so the order of these calls
// matters. The clock is fixed by the tests and released in TearDown. To show that a preparation
// delivered nothing, a test ends with Temoin, whose own mail must then be the last or the only one
// at the peer.
class MessagePrepareTest : public EnvoiTest {
 protected:
  // A mail of the test's own through the bare transport, to its end.
  static bool Temoin(const PairSmtp& pair) {
    // This goes straight to the transport, past EnvoyerEmail, so it neither uses nor drops a mail
    // prepared by the test.
    Courrier::ParametresSmtp p;
    p.hote = QStringLiteral("localhost");
    p.port = pair.PortTexte();
    // The caller owns the task that Envoi returns, and Executer carries it to its end, so the peer
    // can be questioned right after.
    std::unique_ptr<Courrier::TacheEnvoi> tache(Courrier::TacheEnvoi::Envoi(
        p, QStringLiteral("moi@x.test"), {QStringLiteral("temoin@y.test")}, QByteArray("Subject: t\r\n\r\nfin\r\n")));
    return Courrier::Executer(*tache).ok;
  }
  void TearDown() override {
    // The fixed time is shared by the whole program and would otherwise still hold in the next
    // test.
    Horloge::Liberer();
    EnvoiTest::TearDown();
  }
};

// Names are given in lower case, as the peer's report has them. A header met several times gives
// its first value, a missing one an empty text.
QString Entete(const QJsonObject& message, const char* nom) {
  const QJsonArray valeurs = message[QStringLiteral("entetes")].toObject()[QString::fromLatin1(nom)].toArray();
  return valeurs.isEmpty() ? QString() : valeurs.first().toString();
}

QString Html(const QJsonObject& message) {
  for (const QJsonValue& p : message[QStringLiteral("parties")].toArray())
    if (p.toObject()[QStringLiteral("type")].toString() == u"text/html") return p.toObject()[QStringLiteral("texte")].toString();
  return QString();
}

// These are the recipients of the SMTP envelope, not those of the To and Cc headers; the tests
// compare both.
QStringList Destinataires(const QJsonObject& enveloppe) {
  QStringList liste;
  for (const QJsonValue& v : enveloppe[QStringLiteral("rcpt_tos")].toArray()) liste << v.toString();
  return liste;
}

bool AUnePieceJointe(const QJsonObject& message, const QString& nom) {
  for (const QJsonValue& p : message[QStringLiteral("parties")].toArray())
    if (p.toObject()[QStringLiteral("filename")].toString() == nom) return true;
  return false;
}

// The comma and the ampersand belong to the display name, so the sender must not be split in two
// addresses at the comma.
const QString kExpediteur = QStringLiteral("Dupont, Martin & Cie <moi@x.test>");
const QString kA = QStringLiteral("anais@y.test");
const QString kSujet = QStringLiteral("Offre pour Anaïs");
const QString kHtml = QStringLiteral("<body><p>Bonjour Anaïs, l'offre « été ».</p></body>");
const QString kMot = QStringLiteral("Bonjour Anaïs");
// With seconds that are not zero, the time looked for in the Date header is hard to meet by
// chance.
const QDateTime kPrepare(QDate(2026, 3, 15), QTime(9, 12, 30));

TEST_F(MessagePrepareTest, LEnvoiLivreCeQueSesPropresTextesConstruisent) {
  PairSmtp pair(PairSmtp::Mode::Clair, Dossier(QStringLiteral("pair")));
  ASSERT_TRUE(pair.Pret()) << pair.Erreur().toStdString();
  Compte(pair, false, QStringLiteral("0"));
  Principale::Perso.DefinirTexte(QStringLiteral("TypeEnvoi"), QStringLiteral("2"));
  const QString piece = Fichier(QStringLiteral("tarifs.txt"), "Tarifs 2026\r\n");
  // The first case sends exactly what was prepared. Each other case changes one thing, so a
  // prepared message used by mistake shows in the check of that field.
  const struct {
    const char* cas;
    QString a;
    QString sujet;
    QString html;
    QString mot;  // what the delivered page says
    QString copie;
    QString pieceJointe;
    int decalageS;  // the clock moved between the preparation and the send
  } cas[] = {
      {"les mêmes textes", kA, kSujet, kHtml, kMot, {}, {}, 0},
      {"un autre sujet", kA, QStringLiteral("Offre pour Jean"), kHtml, kMot, {}, {}, 0},
      {"un autre destinataire", QStringLiteral("jean@z.test"), kSujet, kHtml, kMot, {}, {}, 0},
      {"un autre corps", kA, kSujet, QStringLiteral("<body><p>Bonjour Jean</p></body>"), QStringLiteral("Bonjour Jean"), {},
       {}, 0},
      {"une copie en plus", kA, kSujet, kHtml, kMot, QStringLiteral("copie@w.test"), {}, 0},
      {"une pièce jointe en plus", kA, kSujet, kHtml, kMot, {}, piece, 0},
      {"une heure plus tard", kA, kSujet, kHtml, kMot, {}, {}, 3600},
  };
  int n = 0;
  for (const auto& c : cas) {
    // The clock goes back to the time of preparation on each round, as the round before may have
    // moved it.
    Horloge::Fixer(kPrepare);
    PreparerEmail(kExpediteur, kA, kSujet, kHtml);
    // In the last case the mail is prepared at 09:12:30 and sent at 10:12:30, and the Date header
    // must hold the second time.
    const QDateTime envoi = kPrepare.addSecs(c.decalageS);
    Horloge::Fixer(envoi);
    ASSERT_TRUE(EnvoyerEmail(kExpediteur, c.a, c.copie, QString(), c.sujet, QString(), c.html, c.pieceJointe)) << c.cas;
    // Exactly one envelope more per round: a prepared transfer delivered beside the real send
    // would make two.
    ASSERT_EQ(pair.Enveloppes().size(), n + 1) << c.cas;
    const QJsonObject message = pair.Message(n);
    const QStringList attendus = c.copie.isEmpty() ? QStringList{c.a} : QStringList{c.a, c.copie};
    EXPECT_EQ(Destinataires(pair.Enveloppes()[n]), attendus) << c.cas;
    EXPECT_TRUE(Entete(message, "to").contains(c.a)) << c.cas;
    EXPECT_EQ(Entete(message, "subject"), c.sujet) << c.cas;
    EXPECT_TRUE(Html(message).contains(c.mot)) << c.cas;
    EXPECT_EQ(Entete(message, "cc").contains(QStringLiteral("copie@w.test")), !c.copie.isEmpty()) << c.cas;
    // The name is looked for without its folder, and must be missing when the case has no
    // attachment.
    EXPECT_EQ(AUnePieceJointe(message, QStringLiteral("tarifs.txt")), !c.pieceJointe.isEmpty()) << c.cas;
    EXPECT_TRUE(Entete(message, "date").contains(envoi.toString(QStringLiteral("hh:mm:ss")))) << c.cas << ' '
                                                                                           << Entete(message, "date").toStdString();
    ++n;
  }
  // A later mail of the test's own: no transfer started ahead and left
  // behind delivered anything meanwhile.
  ASSERT_TRUE(Temoin(pair));
  // After the seven cases n is 7, so the peer must hold eight envelopes, the last one being the
  // test's own mail.
  ASSERT_EQ(pair.Enveloppes().size(), n + 1);
  EXPECT_EQ(Destinataires(pair.Enveloppes().last()), QStringList{QStringLiteral("temoin@y.test")});
}

TEST_F(MessagePrepareTest, LeCompteDeLEnvoiEstCeluiDuMomentDeLEnvoi) {
  // Built ahead while the settings name one server, sent once they name
  // another: the second server gets it, the first nothing.
  PairSmtp premier(PairSmtp::Mode::Clair, Dossier(QStringLiteral("premier")));
  PairSmtp second(PairSmtp::Mode::Clair, Dossier(QStringLiteral("second")));
  ASSERT_TRUE(premier.Pret() && second.Pret()) << premier.Erreur().toStdString() << second.Erreur().toStdString();
  Principale::Perso.DefinirTexte(QStringLiteral("TypeEnvoi"), QStringLiteral("2"));
  Compte(premier, false, QStringLiteral("0"));
  Horloge::Fixer(kPrepare);
  PreparerEmail(kExpediteur, kA, kSujet, kHtml);
  // Nothing is prepared again after this change, so the send itself has to notice that the account
  // is no longer the same.
  Compte(second, false, QStringLiteral("0"));
  ASSERT_TRUE(EnvoyerEmail(kExpediteur, kA, QString(), QString(), kSujet, QString(), kHtml, QString()));
  ASSERT_EQ(second.Enveloppes().size(), 1);
  EXPECT_EQ(Entete(second.Message(0), "subject"), kSujet);
  ASSERT_TRUE(Temoin(premier));
  // Anything the preparation had delivered here would come on top of the test's own mail and make
  // two.
  ASSERT_EQ(premier.Enveloppes().size(), 1);
  EXPECT_EQ(Destinataires(premier.Enveloppes()[0]), QStringList{QStringLiteral("temoin@y.test")});
}

TEST_F(MessagePrepareTest, UnePreparationQuiNeSertPasNeLivreRien) {
  PairSmtp pair(PairSmtp::Mode::Clair, Dossier(QStringLiteral("pair")));
  ASSERT_TRUE(pair.Pret()) << pair.Erreur().toStdString();
  Compte(pair, false, QStringLiteral("0"));
  Principale::Perso.DefinirTexte(QStringLiteral("TypeEnvoi"), QStringLiteral("2"));
  Horloge::Fixer(kPrepare);
  // Three ways to end a preparation without a send: another one takes its place, empty texts, or
  // the explicit call.
  const struct {
    const char* cas;
    std::function<void()> ensuite;
  } cas[] = {
      {"remplacée par une autre", [] { PreparerEmail(kExpediteur, QStringLiteral("jean@z.test"), kSujet, kHtml); }},
      {"oubliée par des textes vides", [] { PreparerEmail(QString(), QString(), QString(), QString()); }},
      {"oubliée", [] { OublierEmailPrepare(); }},
  };
  for (const auto& c : cas) {
    PreparerEmail(kExpediteur, kA, kSujet, kHtml);
    c.ensuite();
    // In the first case this drops the replacement, which is itself a live preparation. In the
    // others nothing is left to forget and the call must do no harm.
    OublierEmailPrepare();
  }
  ASSERT_TRUE(Temoin(pair));
  ASSERT_EQ(pair.Enveloppes().size(), 1);
  EXPECT_EQ(Destinataires(pair.Enveloppes()[0]), QStringList{QStringLiteral("temoin@y.test")});
}

TEST_F(MessagePrepareTest, UnMessageQuiNePeutEtreConstruitNeLaisseNiStatutNiJournal) {
  PairSmtp pair(PairSmtp::Mode::Clair, Dossier(QStringLiteral("pair")));
  ASSERT_TRUE(pair.Pret()) << pair.Erreur().toStdString();
  Compte(pair, false, QStringLiteral("0"));
  Principale::Perso.DefinirTexte(QStringLiteral("TypeEnvoi"), QStringLiteral("2"));
  // Taken before the preparations, so that a single line written by them shows in the comparison.
  const QString journauxAvant = Journaux();
  // Three senders a message cannot be built from, then below a good sender with a recipient that
  // has no at sign.
  for (const char* expediteur : {"Moi <pas une adresse@>", "a@b", "sans arobase"})
    PreparerEmail(QString::fromUtf8(expediteur), kA, kSujet, kHtml);
  PreparerEmail(kExpediteur, QStringLiteral("personne"), kSujet, kHtml);
  // A preparation that fails stays silent; the error is told by the send, which the last part of
  // the test checks.
  EXPECT_TRUE(Statuts().isEmpty());
  EXPECT_EQ(Journaux(), journauxAvant);
  EXPECT_TRUE(pair.Enveloppes().isEmpty());
  // The send that follows still says what it says today.
  EXPECT_FALSE(EnvoyerEmail(QStringLiteral("Moi <pas une adresse@>"), kA, QString(), QString(), kSujet, QString(), kHtml,
                            QString()));
  // The status comes from this send, since the list was still empty after the four preparations.
  EXPECT_TRUE(Statuts().contains(QStringLiteral("Echec du chargement du MIME.")));
  EXPECT_TRUE(pair.Enveloppes().isEmpty());
}

TEST_F(MessagePrepareTest, HorsDuCanalSmtpRienNEstPrepare) {
  PairSmtp pair(PairSmtp::Mode::Clair, Dossier(QStringLiteral("pair")));
  ASSERT_TRUE(pair.Pret()) << pair.Erreur().toStdString();
  Compte(pair, false, QStringLiteral("0"));
  // Prepared while another channel is chosen, sent once SMTP is: built at the send.
  Principale::Perso.DefinirTexte(QStringLiteral("TypeEnvoi"), QStringLiteral("1"));
  Horloge::Fixer(kPrepare);
  PreparerEmail(kExpediteur, kA, kSujet, kHtml);
  // The channel changes between the two calls, so the send finds no prepared message and still has
  // to deliver one, exactly once.
  Principale::Perso.DefinirTexte(QStringLiteral("TypeEnvoi"), QStringLiteral("2"));
  ASSERT_TRUE(EnvoyerEmail(kExpediteur, kA, QString(), QString(), kSujet, QString(), kHtml, QString()));
  ASSERT_EQ(pair.Enveloppes().size(), 1);
  EXPECT_EQ(Entete(pair.Message(0), "subject"), kSujet);
}

}  // namespace
