// The settings dialog: its opening (every field of the table copied from the
// holders into about 130 boxes, the rights applied to the labels), beside a
// plain widget given as many line edits with their texts; and an apply that
// saves both settings rows, beside two raw UPDATEs of the same rows.

#include "ApplicationBanc.h"
#include "Banc.h"
#include "BaseTemporaire.h"
#include "SQLiteBrut.h"
#include "core/MessageBox.h"
#include "core/Parametres.h"
#include "PairPop3.h"
#include "core/ContexteEcrans.h"
#include "mail/ReleveurPop3.h"
#include "platform/courrier/ClientPop3.h"
#include "settings/AssistantMessagerie.h"
#include "settings/ChampsParametres.h"
#include "settings/CompteMessagerie.h"
#include "settings/FormParametres.h"
#include "settings/OperationsSysteme.h"
#include "companies/FormProspect.h"
#include "companies/NomsSocietes.h"
#include "core/Fenetres.h"
#include "core/Schema.h"
#include "settings/BaseDeDonnees.h"

#include <QElapsedTimer>
#include <QDir>
#include <QFileInfo>
#include <QListWidget>
#include <QTemporaryDir>
#include <QEventLoop>
#include <QLabel>
#include <QLineEdit>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QPushButton>
#include <QVBoxLayout>
#include <benchmark/benchmark.h>
#include <filesystem>

namespace {

class Monde {
 public:
  Monde() : m_base([](Base&) {}) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("USERNAME", "jdupont");
    qputenv("COMPUTERNAME", "POSTE-1");
    AssurerApplication();
    m_base.Activer();
    DefinirRepondeur(std::make_shared<RepondeurScripte>());
    ChargerParametres();
    Principale::Public.DefinirTexte(QStringLiteral("RaisonSociale"), QStringLiteral("L'Œuvre « Réunie »"));
    Principale::Perso.DefinirTexte(QStringLiteral("MaSignature"), QStringLiteral("<b>Zoé O'Neil</b>\r\n<hr>"));
  }
  QString Fichier() const { return m_base.Fichier(); }
  void Activer() {
    m_base.Activer();
    DefinirRepondeur(std::make_shared<RepondeurScripte>());
  }

 private:
  BaseTemporaire m_base;
};

Monde& LeMonde() {
  static Monde monde;
  monde.Activer();
  return monde;
}

void BM_Parametres_Ouverture(benchmark::State& etat) {
  LeMonde();
  for (auto _ : etat) {
    FormParametres dialogue;
    benchmark::DoNotOptimize(&dialogue);
  }
}
BENCHMARK(BM_Parametres_Ouverture)->Unit(benchmark::kMillisecond);

// Baseline: as many line edits as the table has fields, each given its
// holder's text.
void BM_Parametres_Ouverture_BoitesBrutes(benchmark::State& etat) {
  LeMonde();
  const auto champs = ChampsParametres::Table();
  for (auto _ : etat) {
    QWidget fenetre;
    auto* disposition = new QVBoxLayout(&fenetre);
    for (const ChampDialogue& champ : champs) {
      auto* boite = new QLineEdit(&fenetre);
      if (const ChampParametre* porteur = ChampsParametres::Porteur(champ)) boite->setText(porteur->texte);
      disposition->addWidget(boite);
    }
    fenetre.show();
    QCoreApplication::processEvents();
    benchmark::DoNotOptimize(&fenetre);
  }
}
BENCHMARK(BM_Parametres_Ouverture_BoitesBrutes)->Unit(benchmark::kMillisecond);

void BM_Parametres_Appliquer(benchmark::State& etat) {
  LeMonde();
  FormParametres dialogue;
  dialogue.AfficherParam(0);
  auto* raison = dialogue.findChild<QLineEdit*>(QStringLiteral("RaisonSociale"));
  auto* nom = dialogue.findChild<QLineEdit*>(QStringLiteral("MonEmail"));
  int tour = 0;
  for (auto _ : etat) {
    // A change of each row, so that both are written.
    raison->setText(QStringLiteral("L'Œuvre « Réunie » %1").arg(++tour));
    nom->setText(QStringLiteral("zoe%1@oeuvre.fr").arg(tour));
    dialogue.BoutonDNL2_Click();
  }
}
BENCHMARK(BM_Parametres_Appliquer)->Unit(benchmark::kMillisecond);

// Baseline: the two rows' texts written by two raw UPDATEs, each checked to
// change its row.
void BM_Parametres_Appliquer_DeuxUpdatesBruts(benchmark::State& etat) {
  Monde& monde = LeMonde();
  FermerConnexion();
  SQLiteBrut brut(monde.Fichier(), SQLITE_OPEN_READWRITE);
  sqlite3_stmt* requete = brut.Preparer("UPDATE Utilisateurs SET Parametres = ? WHERE Num = ?");
  sqlite3_stmt* nums = brut.Preparer(
      "SELECT (SELECT min(Num) FROM Utilisateurs WHERE UserName = 'Systeme'), "
      "(SELECT min(Num) FROM Utilisateurs WHERE UserName = 'jdupont')");
  if (brut.Pas(nums) != SQLITE_ROW) {
    etat.SkipWithError("rangées introuvables");
    return;
  }
  const sqlite3_int64 rangees[] = {sqlite3_column_int64(nums, 0), sqlite3_column_int64(nums, 1)};
  brut.Reprendre(nums);
  const QByteArray textes[] = {TexteDesChamps(Principale::Public).toUtf8(), TexteDesChamps(Principale::Perso).toUtf8()};
  int tour = 0;
  for (auto _ : etat) {
    ++tour;
    for (int i = 0; i < 2; ++i) {
      brut.LierTexte(requete, 1, textes[i] + QByteArray::number(tour));
      brut.Lier(sqlite3_bind_int64(requete, 2, rangees[i]));
      brut.Finir(requete);
      if (sqlite3_changes(brut.Db()) != 1) {
        etat.SkipWithError("rangée non modifiée");
        return;
      }
    }
    if (brut.Arreter(etat)) return;
  }
}
BENCHMARK(BM_Parametres_Appliquer_DeuxUpdatesBruts)->Unit(benchmark::kMillisecond);

// The longest wait of the window's event loop while a task runs: a 1 ms
// timer notes the widest gap between two of its ticks.
class Guet {
 public:
  Guet() {
    m_minuterie.setInterval(1);
    QObject::connect(&m_minuterie, &QTimer::timeout, [this] {
      m_max = std::max(m_max, double(m_depuis.nsecsElapsed()) / 1e6);
      m_depuis.restart();
    });
  }
  void Demarrer() {
    m_depuis.start();
    m_minuterie.start();
  }
  void Arreter() {
    m_max = std::max(m_max, double(m_depuis.nsecsElapsed()) / 1e6);
    m_minuterie.stop();
  }
  double Max() const { return m_max; }

 private:
  QTimer m_minuterie;
  QElapsedTimer m_depuis;
  double m_max = 0;
};

int PortFerme() {
  QTcpServer ecoute;
  ecoute.listen(QHostAddress::LocalHost);
  const int port = ecoute.serverPort();
  ecoute.close();
  return port;
}

// The assistant on an address of no known provider: six candidates per
// side, every one a closed port of the loopback (twelve probes).
void BM_Parametres_Assistant12PortsFermes(benchmark::State& etat) {
  LeMonde();
  const int ferme = PortFerme();
  AssistantMessagerie::Reseau::Courant().resoudre = [](const QString&) { return QStringLiteral("127.0.0.1"); };
  AssistantMessagerie::Reseau::Courant().port = [ferme](int) { return ferme; };
  FormParametres dialogue;
  dialogue.AfficherParam(4);
  auto* adresse = dialogue.findChild<QLineEdit*>(QStringLiteral("PrecEmail"));
  Guet guet;
  for (auto _ : etat) {
    adresse->setText(QStringLiteral("zoe@nulle-part.test"));
    guet.Demarrer();
    dialogue.TestEmail4_Click();
    guet.Arreter();
  }
  AssistantMessagerie::Reseau::Courant() = AssistantMessagerie::Reseau();
  if (!dialogue.findChild<QLineEdit*>(QStringLiteral("POP3"))->text().isEmpty()) etat.SkipWithError("serveur trouvé");
  etat.counters["attente_max_boucle_ms"] = guet.Max();
}
BENCHMARK(BM_Parametres_Assistant12PortsFermes)->Unit(benchmark::kMillisecond);

// Baselines: the twelve connections refused, one after the other, on the
// bench's thread; and the idle event loop's widest gap over the same span.
void BM_Parametres_Brut_12ConnexionsRefusees(benchmark::State& etat) {
  AssurerApplication();
  const int ferme = PortFerme();
  for (auto _ : etat)
    for (int i = 0; i < 12; ++i) {
      QTcpSocket socket;
      socket.connectToHost(QHostAddress::LocalHost, quint16(ferme));
      if (socket.waitForConnected(5000)) etat.SkipWithError("port ouvert");
    }
}
BENCHMARK(BM_Parametres_Brut_12ConnexionsRefusees)->Unit(benchmark::kMillisecond);

void BM_Parametres_Brut_BoucleAuRepos(benchmark::State& etat) {
  AssurerApplication();
  Guet guet;
  for (auto _ : etat) {
    QEventLoop boucle;
    QTimer::singleShot(20, &boucle, &QEventLoop::quit);
    guet.Demarrer();
    boucle.exec();
    guet.Arreter();
  }
  etat.counters["attente_max_boucle_ms"] = guet.Max();
}
BENCHMARK(BM_Parametres_Brut_BoucleAuRepos)->Unit(benchmark::kMillisecond);

// The tests' dovecot with three messages, its implicit-TLS port.
struct BoiteTest {
  PairPop3 pair;
  BoiteTest() {
    if (!pair.Pret()) qFatal("dovecot n'a pas démarré : %s", qPrintable(pair.Erreur()));
    for (int i = 0; i < 3; ++i) pair.Livrer("Subject: test\r\n\r\nCorps\r\n");
  }
  void Installer() const {
    Principale::Perso.DefinirTexte(QStringLiteral("POP3"), QStringLiteral("127.0.0.1"));
    Principale::Perso.DefinirTexte(QStringLiteral("PorPOP"), QString::number(pair.PortTls()));
    Principale::Perso.DefinirTexte(QStringLiteral("CodeUtilisateur"), QString::fromLatin1(PairPop3::kUtilisateur));
    Principale::Perso.DefinirTexte(QStringLiteral("MotDePasse"), QString::fromLatin1(PairPop3::kMotDePasse));
    Contexte::Parametres().sslPop3 = true;
    ReglagesReception::Courants().fichierAutorites = pair.Certificat();
    ReglagesReception::Courants().portsTlsImplicite = {pair.PortTls()};
  }
};

BoiteTest& LaBoiteTest() {
  LeMonde();
  static BoiteTest& boite = Banc::Garder<BoiteTest>();
  boite.Installer();
  return boite;
}

// The page's POP3 test: connection check, login, count, close, its log lines.
void BM_Parametres_TestPop3(benchmark::State& etat) {
  LaBoiteTest();
  Guet guet;
  for (auto _ : etat) {
    CompteMessagerie::TestPop3 test;
    bool reussi = false;
    QEventLoop boucle;
    QObject::connect(&test, &CompteMessagerie::TestPop3::Fin, &boucle, [&](bool ok) {
      reussi = ok;
      boucle.quit();
    });
    guet.Demarrer();
    // The account the settings hold, as the page shows it.
    CompteMessagerie::CompteSaisi compte;
    compte.serveur = Principale::Texte(QStringLiteral("POP3"));
    compte.port = Principale::Texte(QStringLiteral("PorPOP"));
    compte.utilisateur = Principale::Texte(QStringLiteral("CodeUtilisateur"));
    compte.motDePasse = Principale::Texte(QStringLiteral("MotDePasse"));
    compte.tls = Contexte::Parametres().sslPop3;
    compte.fichierAutorites = ReglagesReception::Courants().fichierAutorites;
    if (test.Demarrer(compte) && test.EnCours()) boucle.exec();
    guet.Arreter();
    if (!reussi) {
      etat.SkipWithError("test POP3 en échec");
      break;
    }
  }
  etat.counters["attente_max_boucle_ms"] = guet.Max();
}
BENCHMARK(BM_Parametres_TestPop3)->Unit(benchmark::kMillisecond);

// Baseline: the mail client's bare connection check on the same server.
void BM_Parametres_Brut_VerificationConnexion(benchmark::State& etat) {
  BoiteTest& boite = LaBoiteTest();
  Courrier::ParametresPop3 parametres;
  parametres.hote = QStringLiteral("127.0.0.1");
  parametres.port = boite.pair.PortTls();
  parametres.chiffrement = Courrier::ChiffrementPour(true, parametres.port, {boite.pair.PortTls()});
  parametres.fichierAutorites = boite.pair.Certificat();
  for (auto _ : etat) {
    std::unique_ptr<Courrier::ClientPop3> client = Courrier::CreerClientPop3();
    client->Configurer(parametres);
    Courrier::TachePop3* tache = client->VerifierConnexion();
    QEventLoop boucle;
    bool fini = false;
    QObject::connect(tache, &Courrier::TachePop3::Finie, &boucle, [&] {
      fini = true;
      boucle.quit();
    });
    if (tache->Demarrer() && !fini) boucle.exec();
    const bool ok = tache->Resultat().ok;
    delete tache;
    if (!ok) {
      etat.SkipWithError("vérification en échec");
      break;
    }
  }
}
BENCHMARK(BM_Parametres_Brut_VerificationConnexion)->Unit(benchmark::kMillisecond);

// A database of about 200 MB: its backup copy through SQLite (the page's
// link, with its check of the copy), beside a plain copy of the file.
struct GrosseBase {
  QTemporaryDir dossier;
  QString fichier;
  GrosseBase() {
    fichier = dossier.path() + QStringLiteral("/Brennix.dat");
    SQLiteBrut brut(fichier, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    sqlite3_exec(brut.Db(), "CREATE TABLE Pieces (n INTEGER PRIMARY KEY, corps BLOB); BEGIN;", nullptr, nullptr, nullptr);
    sqlite3_stmt* insertion = brut.Preparer("INSERT INTO Pieces (corps) VALUES (randomblob(4000))");
    for (int i = 0; i < 50000; ++i) brut.Finir(insertion);
    sqlite3_exec(brut.Db(), "COMMIT;", nullptr, nullptr, nullptr);
  }
};

GrosseBase& LaGrosseBase() {
  AssurerApplication();
  static GrosseBase& base = Banc::Garder<GrosseBase>();
  return base;
}

void BM_Parametres_Sauvegarde200Mo(benchmark::State& etat) {
  GrosseBase& grosse = LaGrosseBase();
  const std::shared_ptr<Base> base = Base::Ouvrir(grosse.fichier, ModeOuverture::LectureEcriture);
  if (!base) {
    etat.SkipWithError("base introuvable");
    return;
  }
  const QString cible = grosse.dossier.path() + QStringLiteral("/Brennix-11-03-2026.dat");
  for (auto _ : etat) {
    QString raison;
    if (!OperationsSysteme::Sauvegarder(*base, cible, &raison)) {
      etat.SkipWithError(qPrintable(raison));
      break;
    }
  }
  etat.counters["octets"] = double(QFileInfo(grosse.fichier).size());
}
BENCHMARK(BM_Parametres_Sauvegarde200Mo)->Unit(benchmark::kMillisecond)->Iterations(5);

// Baseline: the file copied as cp does, over the former copy.
void BM_Parametres_Brut_Copie200Mo(benchmark::State& etat) {
  GrosseBase& grosse = LaGrosseBase();
  const std::filesystem::path source = QFile::encodeName(grosse.fichier).toStdString();
  const std::filesystem::path cible = QFile::encodeName(grosse.dossier.path() + QStringLiteral("/copie.dat")).toStdString();
  for (auto _ : etat) {
    std::error_code erreur;
    std::filesystem::copy_file(source, cible, std::filesystem::copy_options::overwrite_existing, erreur);
    if (erreur) {
      etat.SkipWithError(erreur.message().c_str());
      break;
    }
  }
}
BENCHMARK(BM_Parametres_Brut_Copie200Mo)->Unit(benchmark::kMillisecond)->Iterations(5);

// Two databases of 100,000 companies in their folders, the company screen
// registered (the switch reloads it, and its tree dominates), the
// workstation's folders in a temporary folder of their own (the switch
// writes the redirection file and the history there).
struct DeuxBases {
  QTemporaryDir dossier;
  QString fichiers[2];
  DeuxBases() {
    for (const char* variable : {"TEMP", "APPDATA", "ALLUSERSPROFILE"})
      qputenv(variable, QFile::encodeName(dossier.path() + QStringLiteral("/poste")));
    QDir().mkpath(dossier.path() + QStringLiteral("/poste"));
    const char* const categories[] = {"Client", "Prospect", "Fournisseur", "Partenaire", "Presse", "Salon « Été »"};
    for (int b = 0; b < 2; ++b) {
      const QString dossierBase = dossier.path() + QStringLiteral("/base%1").arg(b);
      QDir().mkpath(dossierBase + QStringLiteral("/PJ"));
      fichiers[b] = dossierBase + QStringLiteral("/Brennix.dat");
      Schema::CreerBaseVide(fichiers[b]);
      const std::shared_ptr<Base> base = Base::Ouvrir(fichiers[b], ModeOuverture::LectureEcriture);
      Transaction transaction(*base);
      for (int i = 0; i < 100000; ++i)
        (void)base->Executer(QStringLiteral("INSERT INTO Societes (RaisonSociale, Categorie, NomContact, Ville) VALUES "
                                            "(?, ?, ?, 'Châteauneuf')"),
                             {QStringLiteral("Société d'Étude %1").arg(i), QString::fromUtf8(categories[i % 6]),
                              QStringLiteral("DUPONT %1").arg(i % 977)});
      if (!transaction.Valider()) qFatal("La base du banc d'essai n'a pas pu être remplie");
    }
  }
};

DeuxBases& LesDeuxBases() {
  AssurerApplication();
  static DeuxBases& bases = Banc::Garder<DeuxBases>();
  return bases;
}

// The database page's switch from one of them to the other: the new file
// recognised and opened, the settings reloaded, the company screen rebuilt
// on 100,000 companies, the redirection and history written.
void BM_Parametres_ChangerBase100k(benchmark::State& etat) {
  DeuxBases& bases = LesDeuxBases();
  DefinirRepondeur(std::make_shared<RepondeurScripte>());
  if (!Fenetres::EstEnregistree(QString::fromLatin1(NomsSocietes::FormProspect::Nom))) EnregistrerFenetresSocietes();
  Principale::Droits.clear();
  FermerConnexion();
  Principale::Chemin = QFileInfo(bases.fichiers[0]).absolutePath();
  int prochaine = 1;
  for (auto _ : etat) {
    if (!BaseDeDonnees::ChangerBase(bases.fichiers[prochaine])) {
      etat.SkipWithError("le changement de base a échoué");
      break;
    }
    prochaine = 1 - prochaine;
  }
  etat.counters["noeuds"] =
      Fenetres::Demander(QString::fromLatin1(NomsSocietes::FormProspect::Nom), NomsSocietes::FormProspect::NombreNoeuds)
          .toDouble();
  Fenetres::Decharger(QString::fromLatin1(NomsSocietes::FormProspect::Nom));
  FermerConnexion();
}
BENCHMARK(BM_Parametres_ChangerBase100k)->Unit(benchmark::kMillisecond)->Iterations(6);

// Baseline: a new connection on the other file and the companies' rows the
// tree is made of, read raw.
void BM_Parametres_Brut_OuvrirEtLireSocietes100k(benchmark::State& etat) {
  DeuxBases& bases = LesDeuxBases();
  int prochaine = 1;
  for (auto _ : etat) {
    SQLiteBrut brut(bases.fichiers[prochaine], SQLITE_OPEN_READWRITE);
    sqlite3_stmt* lecture = brut.Preparer("SELECT Num, RaisonSociale, Categorie, NomContact FROM Societes ORDER BY RaisonSociale");
    qsizetype total = 0;
    while (sqlite3_step(lecture) == SQLITE_ROW) total += sqlite3_column_bytes(lecture, 1);
    benchmark::DoNotOptimize(total);
    prochaine = 1 - prochaine;
  }
}
BENCHMARK(BM_Parametres_Brut_OuvrirEtLireSocietes100k)->Unit(benchmark::kMillisecond)->Iterations(6);

// One pulse of the database page's diagram (six lines looked up by name,
// their width swapped, a repaint asked).
void BM_Parametres_PulsationSchema(benchmark::State& etat) {
  LeMonde();
  FormParametres dialogue;
  for (auto _ : etat) dialogue.Timer1_Timer();
}
BENCHMARK(BM_Parametres_PulsationSchema)->Unit(benchmark::kMicrosecond);

// Baseline: six widgets held at hand, a property set and a repaint asked.
void BM_Parametres_Brut_SixUpdates(benchmark::State& etat) {
  QWidget parent;
  QWidget* lignes[6];
  for (QWidget*& ligne : lignes) ligne = new QWidget(&parent);
  parent.show();
  int largeur = 2;
  for (auto _ : etat) {
    largeur = 5 - largeur;
    for (QWidget* ligne : lignes) {
      ligne->setProperty("BorderWidth", largeur);
      ligne->update();
    }
  }
}
BENCHMARK(BM_Parametres_Brut_SixUpdates)->Unit(benchmark::kMicrosecond);

}  // namespace
