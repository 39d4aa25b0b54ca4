// The POP3 retrieval against a stand-in client, for what no real server
// does on demand: a count that comes late or never, tasks that cannot be
// queued, started or completed, a message that comes back under another
// identifier.

#include "ReleveTest.h"
#include "core/Principale.h"
#include "mail/ReleveurPop3.h"
#include "platform/courrier/ClientPop3.h"

#include <QDateTime>
#include <QFile>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using Courrier::ResultatPop3;
using Courrier::TachePop3;
using ::testing::_;
using ::testing::Invoke;
using ::testing::NiceMock;
using ::testing::Return;

// A gMock method returning a pointer yields nullptr when no action is set, and the retrieval would
// see that as a task that could not be created. The fixture therefore gives every task method a
// default, and a test overrides only the step it studies.
class ClientPop3Simule : public Courrier::ClientPop3 {
 public:
  MOCK_METHOD(void, Configurer, (const Courrier::ParametresPop3&), (override));
  MOCK_METHOD(TachePop3*, VerifierConnexion, (), (override));
  MOCK_METHOD(TachePop3*, OuvrirSession, (), (override));
  MOCK_METHOD(TachePop3*, NombreMessages, (), (override));
  MOCK_METHOD(TachePop3*, ListerIdentifiants, (), (override));
  MOCK_METHOD(TachePop3*, Entete, (const QString&), (override));
  MOCK_METHOD(TachePop3*, Taille, (const QString&), (override));
  MOCK_METHOD(TachePop3*, Message, (const QString&), (override));
  MOCK_METHOD(TachePop3*, TailleEtMessage, (const QString&, qint64), (override));
  MOCK_METHOD(TachePop3*, FermerSession, (), (override));
  MOCK_METHOD(QString, Transcription, (), (const, override));
};

QByteArray Courriel(const QString& id) {
  QByteArray o = "From: Jean <jean@client.fr>\r\nSubject: Message " + id.toLatin1() +
                 "\r\nDate: " + QDateTime::currentDateTime().toString(Qt::RFC2822Date).toLatin1() +
                 "\r\nMessage-ID: <" + id.toLatin1() + "@client.fr>\r\n\r\n";
  // The body holds no blank line, so the first "\r\n\r\n" in the message is the end of the
  // headers.
  o += QByteArray(200, 'a') + "\r\n";
  return o;
}

// ok stays true whatever n is, so Nombre(-1) is a task that succeeds but brings no usable count.
// That is a different case from the failed tasks built by Defaillante.
ResultatPop3 Nombre(qint64 n) {
  ResultatPop3 r;
  r.ok = true;
  r.nombre = n;
  return r;
}

TachePop3* Prete(const ResultatPop3& r) { return TachePop3::Preparee(r); }

// A mailbox of three messages a, b, c that answers every request.
class ReleveurPop3SimuleTest : public ReleveTest {
 protected:
  void SetUp() override {
    ReleveTest::SetUp();
    Compte(QStringLiteral("pop.exemple.test"), 995, true);
    // NiceMock keeps calls without an expectation from printing warnings; they fall through to the
    // ON_CALL defaults.
    auto client = std::make_unique<NiceMock<ClientPop3Simule>>();
    // The raw pointer is taken before ownership moves away, so tests can still set expectations.
    // They must do so before Relever(), which hands the client over.
    simule = client.get();
    m_client = std::move(client);
    // The factory gives its client away, so it serves one retrieval per test; a second call would
    // return an empty pointer.
    ReglagesReception::Courants().fabrique = [this] { return std::move(m_client); };
    ON_CALL(*simule, OuvrirSession()).WillByDefault(Invoke([] { return Prete(Nombre(0)); }));
    // ids is read when the call happens, not here. The count and the list come from the same
    // member and so agree unless a test overrides one of them.
    ON_CALL(*simule, NombreMessages()).WillByDefault(Invoke([this] { return Prete(Nombre(ids.size())); }));
    ON_CALL(*simule, ListerIdentifiants()).WillByDefault(Invoke([this] {
      ResultatPop3 r = Nombre(0);
      r.identifiants = ids;
      return Prete(r);
    }));
    ON_CALL(*simule, Entete(_)).WillByDefault(Invoke([](const QString& id) {
      ResultatPop3 r = Nombre(0);
      r.donnees = Courriel(id).split('\n').first() + "\n";
      // The + 4 keeps the "\r\n\r\n" itself, so the result is the whole header block with its
      // closing blank line and no body.
      r.donnees = Courriel(id).left(Courriel(id).indexOf("\r\n\r\n") + 4);
      r.uidl = id;
      return Prete(r);
    }));
    ON_CALL(*simule, Taille(_)).WillByDefault(Invoke([](const QString&) { return Prete(Nombre(1000)); }));
    ON_CALL(*simule, Message(_)).WillByDefault(Invoke([](const QString& id) {
      ResultatPop3 r = Nombre(0);
      r.donnees = Courriel(id);
      // Echoing the requested identifier is what makes the message acceptable; the tests that
      // answer "autre" instead see it refused.
      r.uidl = id;
      return Prete(r);
    }));
    ON_CALL(*simule, TailleEtMessage(_, _)).WillByDefault(Invoke([](const QString& id, qint64) {
      ResultatPop3 r = Nombre(1000);
      r.donnees = Courriel(id);
      r.uidl = id;
      return Prete(r);
    }));
    ON_CALL(*simule, FermerSession()).WillByDefault(Invoke([] { return Prete(Nombre(0)); }));
    ON_CALL(*simule, Transcription()).WillByDefault(Return(QStringLiteral("> STAT\r\n< +OK 3 3000\r\n")));
  }

  QStringList ids{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
  ClientPop3Simule* simule = nullptr;

 private:
  // Holds the client only between SetUp and the factory call.
  std::unique_ptr<Courrier::ClientPop3> m_client;
};

TEST_F(ReleveurPop3SimuleTest, UnNombreArriveALaQuaranteNeuviemeDemandeEstRetenu) {
  int demandes = 0;
  // Answers 1 to 48 are -1 and the 49th is 3, the last one that still counts. It must be 3 to
  // match the three identifiers listed afterwards.
  EXPECT_CALL(*simule, NombreMessages()).Times(49).WillRepeatedly(Invoke([&] {
    return Prete(Nombre(++demandes < 49 ? -1 : 3));
  }));

  Relever();

  EXPECT_TRUE(reponses->Textes().isEmpty());
  EXPECT_EQ(NombreMessages(), 3);
}

TEST_F(ReleveurPop3SimuleTest, AucunNombreEnQuaranteNeufDemandes) {
  EXPECT_CALL(*simule, NombreMessages()).Times(49).WillRepeatedly(Invoke([] { return Prete(Nombre(-1)); }));
  // Without a count the identifiers are not even asked for, yet the session is still closed and
  // the log written.
  EXPECT_CALL(*simule, ListerIdentifiants()).Times(0);
  EXPECT_CALL(*simule, FermerSession()).Times(1);

  Relever();

  EXPECT_EQ(reponses->Textes(), QStringList({QStringLiteral("Erreur récupération nombre mail dans la boite")}));
  EXPECT_TRUE(QFile::exists(FichierLog()));
}

TEST_F(ReleveurPop3SimuleTest, UneListeQuiNeCorrespondJamaisAuNombre) {
  // One identifier is listed while the default count remains 3, so the two disagree on all 49
  // attempts and nothing is stored.
  EXPECT_CALL(*simule, ListerIdentifiants()).Times(49).WillRepeatedly(Invoke([] {
    ResultatPop3 r = Nombre(0);
    r.identifiants = QStringList{QStringLiteral("a")};
    return Prete(r);
  }));

  Relever();

  EXPECT_EQ(reponses->Textes(),
            QStringList({QStringLiteral("Echec de récupération des messages\r\nVérifier la connexion internet.")}));
  EXPECT_EQ(NombreMessages(), 0);
}

enum class Defaut { NonCree, NonDemarree, NonTerminee };
enum class Etape { Session, Identifiants, Entete, Message };

struct CasTache {
  const char* nom;
  Etape etape;
  Defaut defaut;
  const char* texte;  // nullptr: no message
  // Drives two checks at once: whether FermerSession is called, and whether the log file exists.
  bool sessionFermee;
};

// GoogleTest finds this overload by argument-dependent lookup and shows the case name in failures
// instead of the raw bytes of the struct.
void PrintTo(const CasTache& cas, std::ostream* os) { *os << cas.nom; }

// Produces the three ways a task can go wrong: no task at all, a task whose last argument false
// marks it as not started although its status is finished, and a task that started but ended in
// failure.
TachePop3* Defaillante(Defaut defaut) {
  switch (defaut) {
    case Defaut::NonCree:
      return nullptr;
    case Defaut::NonDemarree:
      return TachePop3::Preparee(Nombre(0), TachePop3::StatutTermine, false);
    case Defaut::NonTerminee:
      return TachePop3::Preparee(Nombre(0), TachePop3::StatutEchec);
  }
  return nullptr;
}

class TableDesTachesTest : public ReleveurPop3SimuleTest, public ::testing::WithParamInterface<CasTache> {};

TEST_P(TableDesTachesTest, ChaqueDefautDonneSonTexteEtSaSuite) {
  const CasTache& cas = GetParam();
  // The variadic generic lambda ignores its arguments, so the same action fits OuvrirSession(),
  // which takes none, and Entete(id), which takes one.
  const auto defaillante = [&cas](auto&&...) { return Defaillante(cas.defaut); };
  // WillOnce also demands exactly one call, so a faulty task must end the retrieval: neither a
  // retry nor, for Message, a request for the next identifier is accepted.
  switch (cas.etape) {
    case Etape::Session:
      EXPECT_CALL(*simule, OuvrirSession()).WillOnce(Invoke(defaillante));
      break;
    case Etape::Identifiants:
      EXPECT_CALL(*simule, ListerIdentifiants()).WillOnce(Invoke(defaillante));
      break;
    case Etape::Entete:
      EXPECT_CALL(*simule, Entete(_)).WillOnce(Invoke(defaillante));
      break;
    case Etape::Message:
      EXPECT_CALL(*simule, Message(_)).WillOnce(Invoke(defaillante));
      break;
  }
  EXPECT_CALL(*simule, FermerSession()).Times(cas.sessionFermee ? 1 : 0);

  Relever();

  EXPECT_EQ(reponses->Textes(), cas.texte ? QStringList{QString::fromUtf8(cas.texte)} : QStringList());
  EXPECT_EQ(QFile::exists(FichierLog()), cas.sessionFermee);
  EXPECT_EQ(NombreMessages(), 0);
}

// Crosses the four steps with the three defects. A session that never opened is not closed and
// leaves no log; from the identifiers on, both happen. Message failures give no text but still
// close. The case name becomes part of the test name, so it must be unique and purely
// alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Taches, TableDesTachesTest,
    ::testing::Values(
        CasTache{"SessionNonCree", Etape::Session, Defaut::NonCree,
                 "Erreur de l'ajout de l'ouverture d'une session POP3 à la liste des taches.", false},
        CasTache{"SessionNonDemarree", Etape::Session, Defaut::NonDemarree,
                 "Erreur de l'exécution de la tache : Ouverture Session pop3 (1).", false},
        CasTache{"SessionNonTerminee", Etape::Session, Defaut::NonTerminee,
                 "Erreur de l'exécution de la tache : Ouverture Session pop (2).", false},
        CasTache{"IdsNonCree", Etape::Identifiants, Defaut::NonCree,
                 "Erreur de l'ajout de la récupération des IDs à la liste des taches.", true},
        CasTache{"IdsNonDemarree", Etape::Identifiants, Defaut::NonDemarree,
                 "Erreur de l'execution de la tache : Récupération des IDs.", true},
        CasTache{"IdsNonTerminee", Etape::Identifiants, Defaut::NonTerminee,
                 "Erreur de l'execution de la tache : Récupération des IDs (2).", true},
        CasTache{"EnteteNonCree", Etape::Entete, Defaut::NonCree,
                 "Erreur de l'ajout de la récupération des entete à la liste des taches.", true},
        CasTache{"EnteteNonDemarree", Etape::Entete, Defaut::NonDemarree,
                 "Erreur de l'execution de la tache : Récupération entete.", true},
        CasTache{"EnteteNonTerminee", Etape::Entete, Defaut::NonTerminee,
                 "Erreur de l'execution de la tache : Récupération entete (2).", true},
        CasTache{"MessageNonCree", Etape::Message, Defaut::NonCree, nullptr, true},
        CasTache{"MessageNonDemarree", Etape::Message, Defaut::NonDemarree, nullptr, true},
        CasTache{"MessageNonTerminee", Etape::Message, Defaut::NonTerminee, nullptr, true}),
    [](const auto& info) { return std::string(info.param.nom); });

TEST_F(ReleveurPop3SimuleTest, UnMessageSousUnAutreIdentifiantEstRedemande) {
  int demandes = 0;
  // gMock tries the newest matching expectation first, so this general one must come before the
  // one for "a". It lets "b" and "c" through to the default answer.
  EXPECT_CALL(*simule, Message(_)).Times(::testing::AnyNumber());
  EXPECT_CALL(*simule, Message(QStringLiteral("a"))).Times(3).WillRepeatedly(Invoke([&](const QString& id) {
    ResultatPop3 r = Nombre(0);
    r.donnees = Courriel(id);
    // Calls 1 and 2 answer "autre" and call 3 the right identifier, hence two error lines below
    // and all three messages stored.
    r.uidl = ++demandes < 3 ? QStringLiteral("autre") : id;
    return Prete(r);
  }));
  QStringList infos;

  infos = Relever();

  EXPECT_EQ(infos.count(QStringLiteral("Erreur chargement message\r\n")), 2);
  EXPECT_EQ(NombreMessages(), 3);
}

TEST_F(ReleveurPop3SimuleTest, QuaranteNeufMessagesSousUnAutreIdentifiantCloturentSansMessage) {
  // The content is valid each time; only the identifier is wrong. The 49 calls are counted over
  // all identifiers together, and after them the session closes silently.
  EXPECT_CALL(*simule, Message(_)).Times(49).WillRepeatedly(Invoke([](const QString& id) {
    ResultatPop3 r = Nombre(0);
    r.donnees = Courriel(id);
    r.uidl = QStringLiteral("autre");
    return Prete(r);
  }));
  EXPECT_CALL(*simule, FermerSession()).Times(1);

  Relever();

  EXPECT_TRUE(reponses->Textes().isEmpty());
  EXPECT_EQ(NombreMessages(), 0);
}

TEST_F(ReleveurPop3SimuleTest, UnEnteteIllisibleEstRedemandeQuaranteNeufFois) {
  // The task succeeds but carries neither header data nor identifier, so it is asked again instead
  // of being treated as a task failure.
  EXPECT_CALL(*simule, Entete(_)).Times(49).WillRepeatedly(Invoke([](const QString&) { return Prete(Nombre(0)); }));

  const QStringList infos = Relever();

  EXPECT_EQ(infos.count(QStringLiteral("Erreur chargement entête\r\n")), 49);
  EXPECT_EQ(reponses->Textes(),
            QStringList({QStringLiteral("Echec de récupération entête (1/3)\r\nVérifiez vote accès internet.")}));
}

TEST_F(ReleveurPop3SimuleTest, UneTailleJamaisDonneeCloture) {
  // A size of -1 is asked for again up to 49 times; the message itself is then not requested, and
  // no text is shown.
  EXPECT_CALL(*simule, Taille(_)).Times(49).WillRepeatedly(Invoke([](const QString&) { return Prete(Nombre(-1)); }));
  EXPECT_CALL(*simule, Message(_)).Times(0);
  EXPECT_CALL(*simule, FermerSession()).Times(1);

  Relever();

  EXPECT_TRUE(reponses->Textes().isEmpty());
}

TEST_F(ReleveurPop3SimuleTest, LIdentifiantConnuEnPremierePositionDonneUnSurDeuxEtDeuxSurDeux) {
  QFile f(FichierUidl());
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  // Marks "a" as already known before the retrieval starts. Only "b" and "c" remain, so progress
  // runs 1/2 then 2/2 instead of counting up to 3.
  f.write("a\r\n\r\n");
  f.close();
  EXPECT_CALL(*simule, Entete(_)).Times(0);

  const QStringList infos = Relever();

  EXPECT_EQ(infos.filter(QStringLiteral("Récupération Email")),
            QStringList({QStringLiteral("Récupération Email (1/2)\r\n"), QStringLiteral("Récupération Email (2/2)\r\n")}));
  // The new identifiers go ahead of the known one, the last retrieved first: c, b, a.
  EXPECT_EQ(Lire(FichierUidl()), ContenuUidl({QStringLiteral("c"), QStringLiteral("b"), QStringLiteral("a")}));
}

TEST_F(ReleveurPop3SimuleTest, LeFournisseurRecentRecoitLePrefixeMaisPasLesFichiers) {
  // The mixed-case domain checks that the provider is recognised whatever the case, and that the
  // address is otherwise passed on unchanged.
  Principale::Champ(QStringLiteral("CodeUtilisateur"))->texte = QStringLiteral("marie.dupont@GMail.com");
  QString utilisateur;
  EXPECT_CALL(*simule, Configurer(_)).WillRepeatedly(Invoke([&](const Courrier::ParametresPop3& p) {
    utilisateur = p.utilisateur;
  }));

  Relever();

  EXPECT_EQ(utilisateur, QStringLiteral("recent:marie.dupont@GMail.com"));
  // The file name is built from the address as typed, without "recent:", so the prefix does not
  // change which file records the known identifiers.
  EXPECT_TRUE(QFile::exists(FichiersPop3::FichierUidl(QStringLiteral("marie.dupont@GMail.com#pop.exemple.test"))));
}

TEST_F(ReleveurPop3SimuleTest, LeJournalDeSessionMasqueLeMotDePasseQuoiQueDiseLeClient) {
  // A later ON_CALL takes precedence over the one from SetUp. The client returns the password
  // unmasked here, so the masking has to come from the code that writes the log.
  ON_CALL(*simule, Transcription())
      .WillByDefault(Return(QStringLiteral("> PASS s3cret\r\n> czNjcmV0\r\n< +OK\r\n")));

  Relever();

  const QByteArray log = Lire(FichierLog());
  EXPECT_FALSE(log.contains("s3cret"));
  EXPECT_FALSE(log.contains("czNjcmV0"));
}

}  // namespace
