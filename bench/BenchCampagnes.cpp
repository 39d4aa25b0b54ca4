// The campaign recipients over 20,000 contacts, one step of a phoning
// campaign of 5,000 entries in a journal of 200,000 rows beside its raw
// queries and the script merge alone, and an e-mailing run of 500
// recipients to the SMTP peer of the tests over loopback beside the bare
// transport sending the same 500 messages, built beforehand.
// The campaign recipients over the 21,000 contacts of 10,500 companies: the
// recipient tree built from the filter on the campaign screen (query,
// coordinates, nodes and the widget tree), beside raw SQLite C API code
// walking the same statement and reading the same columns; one check of a
// category on that tree, which recounts the checked leaves; and "Tout
// cocher" on it, beside a bare widget tree of as many nodes all checked.

#include "ApplicationBanc.h"
#include "Banc.h"
#include "BaseTemporaire.h"
#include "SQLiteBrut.h"
#include "core/BaseDonnees.h"
#include "core/Fenetres.h"
#include "core/MessageBox.h"
#include "core/Principale.h"
#include "sales/AppelsPhoning.h"
#include "sales/DestinatairesCampagne.h"
#include "sales/FenetresVentes.h"
#include "sales/FormMailing.h"
#include "sales/ModelesCampagne.h"
#include "sales/NomsVentes.h"
#include "core/Horloge.h"
#include "core/ServicesDossiers.h"
#include "mail/FormRecupMails.h"
#include "platform/courrier/ClientSmtp.h"
#include "platform/courrier/MessageSortant.h"
#include "templates/FenetresModeles.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QListWidget>
#include <QProcess>
#include <QTimer>
#include <QTreeWidget>
#include <benchmark/benchmark.h>

namespace {

constexpr int kSocietes = 10500;
constexpr int kContactsParSociete = 2;

const char* const kCategories[] = {"Client", "Prospect", "Fournisseur", "Partenaire", "Ancien client", "Presse",
                                   "Salon 2026", "Administration", "Association", "Revendeur"};

void Remplir(Base& base) {
  bool ok = true;
  for (int i = 1; i <= kSocietes; ++i) {
    ok &= base.Executer(QStringLiteral("INSERT INTO Societes (Num, RaisonSociale, Categorie, NomContact, Adresse1, CP, Ville) "
                                       "VALUES (?, ?, ?, ?, '3 rue de l''Église', '29200', 'Brest')"),
                        {i, QStringLiteral("Société « %1 » d'Été").arg(i), QString::fromUtf8(kCategories[i % 10]),
                         QStringLiteral("Anaïs Dupont%1").arg(i)});
    for (int k = 0; k < kContactsParSociete; ++k)
      ok &= base.Executer(QStringLiteral("INSERT INTO Contacts (NumSoc, Prenom, Nom, Fonction, Email, Telephone) "
                                         "VALUES (?, 'Anaïs', ?, 'Gérante', ?, '01 23 45 67 89')"),
                          {i, QStringLiteral("Dupont%1").arg(k == 0 ? QString::number(i) : QStringLiteral("x")),
                           QStringLiteral("c%1.%2@societe.fr").arg(i).arg(k)});
  }
  if (!ok) qFatal("Les contacts du banc d'essai n'ont pas pu être écrits");
}

struct Monde {
  BaseTemporaire base{Remplir};
  FormMailing* ecran = nullptr;
  Monde() {
    AssurerApplication();
    DefinirRepondeur(std::make_shared<RepondeurScripte>());
    EnregistrerFenetresVentes();
    ecran = qobject_cast<FormMailing*>(Fenetres::Charger(NomsVentes::FormMailing::Nom));
  }
};

Monde& LeMonde() {
  static Monde& monde = Banc::Garder<Monde>();
  monde.base.Activer();
  Principale::Filtre.clear();
  return monde;
}

void Brut_DestinatairesFiltre(benchmark::State& etat) {
  Monde& monde = LeMonde();
  SQLiteBrut brut(monde.base.Fichier());
  const QByteArray sql = DestinatairesCampagne::RequeteFiltre(QString(), false).toUtf8();
  sqlite3_stmt* requete = brut.Preparer(sql.constData());
  for (auto _ : etat) {
    qint64 lignes = 0;
    while (brut.Pas(requete) == SQLITE_ROW) {
      for (int c = 0; c < 17; ++c) {
        const auto* texte = reinterpret_cast<const char*>(sqlite3_column_text(requete, c));
        benchmark::DoNotOptimize(QString::fromUtf8(texte ? texte : ""));
      }
      ++lignes;
    }
    brut.Reprendre(requete);
    if (lignes != kSocietes * kContactsParSociete) etat.SkipWithError("lignes manquantes");
  }
  brut.Arreter(etat);
}

// The tree built without the widgets: the share of the query and the rules.
void Campagnes_ArbreSansEcran(benchmark::State& etat) {
  Monde& monde = LeMonde();
  std::shared_ptr<Base> base = OuvrirBase();
  for (auto _ : etat) {
    const DestinatairesCampagne::Construction c = DestinatairesCampagne::DepuisFiltre(*base, QString(), false, QStringLiteral("0"));
    if (c.arbre.Taille() != 10 + kSocietes * (1 + kContactsParSociete)) etat.SkipWithError("arbre incomplet");
  }
  (void)monde;
}

void Campagnes_InitListe(benchmark::State& etat) {
  Monde& monde = LeMonde();
  monde.ecran->TypeMail();
  for (auto _ : etat) monde.ecran->InitListe();
  // Categories, companies and their contacts: every one has an address.
  if (monde.ecran->Destinataires().Taille() != 10 + kSocietes * (1 + kContactsParSociete))
    etat.SkipWithError("arbre incomplet");
}

void Campagnes_CocherCategorie(benchmark::State& etat) {
  Monde& monde = LeMonde();
  monde.ecran->TypeMail();
  QTreeWidgetItem* categorie = monde.ecran->Liste()->topLevelItem(0);
  bool coche = false;
  for (auto _ : etat) {
    coche = !coche;
    categorie->setCheckState(0, coche ? Qt::Checked : Qt::Unchecked);
  }
  benchmark::DoNotOptimize(monde.ecran->Etat().NbDestinataires);
}

// "Tout cocher" as the user clicks it, every node unticked before each turn.
void Campagnes_ToutCocher(benchmark::State& etat) {
  Monde& monde = LeMonde();
  monde.ecran->TypeMail();
  QTreeWidget* liste = monde.ecran->Liste();
  for (auto _ : etat) {
    etat.PauseTiming();
    liste->topLevelItem(0)->setCheckState(0, Qt::Checked);
    for (int i = 0; i < liste->topLevelItemCount(); ++i) liste->topLevelItem(i)->setCheckState(0, Qt::Unchecked);
    etat.ResumeTiming();
    monde.ecran->ToutCocher_Click();
  }
  if (monde.ecran->Etat().NbDestinataires != QString::number(kSocietes * kContactsParSociete))
    etat.SkipWithError("compte faux");
}

// The bare widget work: a tree of as many nodes, each one checked.
void Brut_ToutCocher(benchmark::State& etat) {
  AssurerApplication();
  QTreeWidget arbre;
  QList<QTreeWidgetItem*> noeuds;
  for (int c = 0; c < 10; ++c) {
    auto* categorie = new QTreeWidgetItem(&arbre, {QStringLiteral("Catégorie %1").arg(c)});
    noeuds << categorie;
    for (int i = 0; i < kSocietes / 10; ++i) {
      auto* societe = new QTreeWidgetItem(categorie, {QStringLiteral("Société « %1 »").arg(i)});
      noeuds << societe;
      for (int k = 0; k < kContactsParSociete; ++k)
        noeuds << new QTreeWidgetItem(societe, {QStringLiteral("Anaïs Dupont, Gérante (c%1@societe.fr)").arg(i)});
    }
  }
  for (QTreeWidgetItem* n : noeuds) {
    n->setFlags(n->flags() | Qt::ItemIsUserCheckable);
    n->setCheckState(0, Qt::Unchecked);
  }
  for (auto _ : etat) {
    etat.PauseTiming();
    for (QTreeWidgetItem* n : noeuds) n->setCheckState(0, Qt::Unchecked);
    etat.ResumeTiming();
    for (QTreeWidgetItem* n : noeuds) n->setCheckState(0, Qt::Checked);
  }
}

// --- One "Suiv" step of a phoning campaign --------------------------------------------

constexpr int kJournal = 200000;
constexpr int kEntreesPhoning = 5000;

// A journal of 200,000 rows: a phoning campaign of 5,000 entries on its day
// among the entries of other days and campaigns.
void RemplirJournal(Base& base) {
  bool ok = base.Executer(QStringLiteral("INSERT INTO Societes (Num, RaisonSociale, Adresse1, CP, Ville) VALUES "
                                         "(1, 'L''Été d''Anaïs', '3 rue de l''Église', '29200', 'Brest')"));
  for (int i = 1; i <= kJournal; ++i) {
    const bool campagne = i % (kJournal / kEntreesPhoning) == 0;
    const QString date = campagne ? QStringLiteral("2026-03-15 09:00:00")
                                  : QStringLiteral("2026-%1-%2 10:00:00").arg(1 + i % 12, 2, 10, QChar(u'0')).arg(1 + i % 28, 2, 10, QChar(u'0'));
    const QString detail = campagne ? QStringLiteral("Campagne Phoning (CPG12)\r\nJean Dupont, Directeur (01 23 45 67 89)[%1]\r\n"
                                                     "Etat : Initialisé\r\nModèle : Script").arg(i)
                                    : QStringLiteral("Campagne Phoning (CPG%1)\r\nAutre, (01)[1]").arg(i % 97 + 13);
    ok &= base.Executer(QStringLiteral("INSERT INTO Evenements (Num, NumSoc, DateEvenement, DateCreationEvt, Utilisateur, Detail) "
                                       "VALUES (?, ?, ?, ?, 'Systeme', ?)"),
                        {i, 1 + i % 50, date, date, detail});
  }
  if (!ok) qFatal("Le journal du banc d'essai n'a pas pu être écrit");
}

BaseTemporaire& LeJournal() {
  static BaseTemporaire& journal = Banc::Garder<BaseTemporaire>(RemplirJournal);
  journal.Activer();
  return journal;
}

const QString kScript = QStringLiteral("<p>Bonjour #titrelong# #prenom# #nom#, ici Brennix.</p>");

// The raw queries of a step (the next entry, its company, the company's next
// event) and the script merge alone.
void Brut_PasPhoning(benchmark::State& etat) {
  BaseTemporaire& journal = LeJournal();
  SQLiteBrut brut(journal.Fichier());
  sqlite3_stmt* suivante = brut.Preparer(
      "SELECT Num, NumSoc, Detail FROM Evenements WHERE DateEvenement >= '2026-03-15 00:00:00' AND DateEvenement < "
      "'2026-03-16 00:00:00' AND Num > ? AND instr(Detail, '(CPG12)') > 0 ORDER BY Num LIMIT 1");
  sqlite3_stmt* societe = brut.Preparer("SELECT RaisonSociale, Adresse1, Adresse2, CP, Ville FROM Societes WHERE Num = ?");
  sqlite3_stmt* apres = brut.Preparer("SELECT Detail, DateEvenement FROM Evenements WHERE NumSoc = ? AND Num > ? ORDER BY Num LIMIT 1");
  qint64 position = kJournal / 2;
  for (auto _ : etat) {
    brut.Lier(sqlite3_bind_int64(suivante, 1, position));
    if (brut.Pas(suivante) != SQLITE_ROW) etat.SkipWithError("aucune entrée");
    const qint64 num = sqlite3_column_int64(suivante, 0);
    const qint64 numSoc = sqlite3_column_int64(suivante, 1);
    benchmark::DoNotOptimize(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(suivante, 2))));
    brut.Reprendre(suivante);
    brut.Lier(sqlite3_bind_int64(societe, 1, numSoc));
    while (brut.Pas(societe) == SQLITE_ROW) benchmark::DoNotOptimize(sqlite3_column_text(societe, 0));
    brut.Reprendre(societe);
    brut.Lier(sqlite3_bind_int64(apres, 1, numSoc));
    brut.Lier(sqlite3_bind_int64(apres, 2, num));
    if (brut.Pas(apres) == SQLITE_ROW) benchmark::DoNotOptimize(sqlite3_column_text(apres, 0));
    brut.Reprendre(apres);
    benchmark::DoNotOptimize(ModelesCampagne::FusionnerScript(kScript, QStringLiteral("Jean"), QStringLiteral("Dupont"), numSoc));
  }
  brut.Arreter(etat);
}

// The same step through the phoning walk: query, block, later event, merge.
void Campagnes_PasPhoning(benchmark::State& etat) {
  LeJournal();
  std::shared_ptr<Base> base = OuvrirBase();
  const AppelsPhoning::Campagne campagne{12, QStringLiteral("2026-03-15 09:00:00")};
  qint64 position = kJournal / 2;
  for (auto _ : etat) {
    const std::optional<AppelsPhoning::Entree> entree = AppelsPhoning::Suivante(*base, campagne, position);
    if (!entree) {
      etat.SkipWithError("aucune entrée");
      break;
    }
    const AppelsPhoning::Affichage affichage = AppelsPhoning::Afficher(*base, *entree);
    benchmark::DoNotOptimize(ModelesCampagne::FusionnerScript(kScript, affichage.prenom, affichage.nom, entree->numSoc));
  }
}

// --- An e-mailing run of 500 recipients over loopback --------------------------------

constexpr int kDestinataires = 500;

void RemplirMailing(Base& base) {
  bool ok = base.Executer(QStringLiteral("INSERT INTO Societes (Num, RaisonSociale) VALUES (1, 'L''Été d''Anaïs')"));
  ok &= base.Executer(QStringLiteral("INSERT INTO Campagnes (Num, DateCampagne, Utilisateur, NbDestinataires, NbRealise, "
                                     "TypeModele, Modele) VALUES (12, '2026-03-15 09:00:00', 'admin', ?, 0, '0', 'Offre')"),
                      {kDestinataires});
  ok &= base.Executer(QStringLiteral("INSERT INTO Modeles (NomModele, TypeModele, Contenu, Sujet) VALUES ('Offre', 0, "
                                     "'<html><head>x</head><body><p>Bonjour #prenom# #nom#, voici notre offre « été ».</p>"
                                     "</body></html>', 'Offre pour #prenom#')"));
  for (int i = 1; i <= kDestinataires; ++i) {
    ok &= base.Executer(QStringLiteral("INSERT INTO Contacts (Num, NumSoc, Prenom, Nom, Email) VALUES (?, 1, 'Anaïs', ?, ?)"),
                        {i, QStringLiteral("Dupont%1").arg(i), QStringLiteral("c%1@societe.test").arg(i)});
    ok &= base.Executer(QStringLiteral("INSERT INTO Evenements (Num, NumSoc, DateEvenement, DateCreationEvt, Utilisateur, Detail) "
                                       "VALUES (?, 1, '2026-03-15 09:00:00', '2026-03-15 09:00:00', 'Systeme', ?)"),
                        {i, QStringLiteral("Campagne Mailing (CPG12)\r\nAnaïs Dupont%1, Gérante (c%1@societe.test)[%1]\r\n"
                                           "Etat : Initialisé\r\nModèle : Offre").arg(i)});
  }
  if (!ok) qFatal("La campagne du banc d'essai n'a pas pu être écrite");
}

// The database, the peer (its own process, stopped with the world) and the
// settings of the SMTP channel.
struct MondeMailing {
  BaseTemporaire base{RemplirMailing};
  QTemporaryDir dossier;
  QProcess pair;
  QString port;
  MondeMailing() {
    AssurerApplication();
    QDir().mkpath(dossier.filePath(QStringLiteral("pair")));
    pair.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral(BRENNIX_PAIRS_SMTP "/pair_smtp.py"), QStringLiteral("--mode"),
                                                    QStringLiteral("clair"), QStringLiteral("--dossier"),
                                                    dossier.filePath(QStringLiteral("pair"))});
    QByteArray sortie;
    while (!sortie.contains('\n') && pair.waitForReadyRead(15000)) sortie += pair.readAllStandardOutput();
    if (!sortie.startsWith("PRET ")) qFatal("Le pair SMTP du banc d'essai n'a pas démarré");
    port = QString::fromLatin1(sortie.mid(5).trimmed());
  }
  ~MondeMailing() {
    pair.terminate();
    if (!pair.waitForFinished(3000)) pair.kill();
    pair.waitForFinished(3000);
  }
  void Activer() {
    base.Activer();
    Principale::Perso.DefinirTexte(QStringLiteral("TypeEnvoi"), QStringLiteral("2"));
    // By name: the address 127.0.0.1 in the settings means the local tunnel,
    // and with none every send would fail at once.
    Principale::Perso.DefinirTexte(QStringLiteral("SMTP"), QStringLiteral("localhost"));
    Principale::Perso.DefinirTexte(QStringLiteral("PorSMTP"), port);
    Principale::Perso.DefinirCoche(QStringLiteral("UseSSL"), 0);
    Principale::Perso.DefinirTexte(QStringLiteral("CDOAuth"), QStringLiteral("0"));
    Principale::Perso.DefinirTexte(QStringLiteral("MonEmail"), QStringLiteral("jean@brennix.test"));
    Principale::Public.DefinirTexte(QStringLiteral("RaisonSociale"), QStringLiteral("Dupont, Martin & Cie"));
  }
};

MondeMailing& LeMondeMailing() {
  static MondeMailing& monde = Banc::Garder<MondeMailing>();
  monde.Activer();
  return monde;
}

// The bare transport: the 500 messages built before the clock starts, then
// sent one after the other on the same peer.
void Brut_Envoi500(benchmark::State& etat) {
  MondeMailing& monde = LeMondeMailing();
  QStringList fichiers;
  for (int i = 1; i <= kDestinataires; ++i) {
    Courrier::MessageSortant message;
    message.expediteur = {QStringLiteral("Dupont, Martin & Cie"), QStringLiteral("jean@brennix.test")};
    message.a = {{QString(), QStringLiteral("c%1@societe.test").arg(i)}};
    message.sujet = QStringLiteral("Offre pour Anaïs");
    message.html = QStringLiteral("<body><p>Bonjour Anaïs Dupont%1, voici notre offre « été ».</p></body>").arg(i);
    const QString fichier = monde.dossier.filePath(QStringLiteral("m%1.eml").arg(i));
    if (!Courrier::ConstruireMime(message, fichier).ok) qFatal("Message du banc d'essai non construit");
    fichiers << fichier;
  }
  Courrier::ParametresSmtp p;
  p.hote = QStringLiteral("localhost");
  p.port = monde.port;
  for (auto _ : etat) {
    for (int i = 0; i < kDestinataires; ++i) {
      std::unique_ptr<Courrier::TacheEnvoi> tache(Courrier::TacheEnvoi::Envoi(
          p, QStringLiteral("jean@brennix.test"), {QStringLiteral("c%1@societe.test").arg(i + 1)}, fichiers.at(i)));
      if (!tache->AttendreHorsFenetre().ok) etat.SkipWithError("envoi en échec");
    }
  }
}

// The run on the campaign screen: the merge, the send through the mail
// folder's routine, the outcome in the journal, the ticks; a timer of 10 ms
// on the window's thread measures the longest gap during the run.
void Campagnes_Envoi500(benchmark::State& etat) {
  LeMondeMailing();
  EnregistrerFenetresVentes();
  EnregistrerFenetresModeles();
  EnregistrerFenetresMail();
  auto repondeur = std::make_shared<RepondeurScripte>();
  DefinirRepondeur(repondeur);
  auto* ecran = qobject_cast<FormMailing*>(Fenetres::Charger(NomsVentes::FormMailing::Nom));
  ecran->AfficherCampagne(12);
  const QList<QListWidgetItem*> modeles = ecran->ListeModeles()->findItems(QStringLiteral("Offre"), Qt::MatchExactly);
  if (modeles.isEmpty()) qFatal("Modèle du banc d'essai absent");
  ecran->ListeModeles()->setCurrentItem(modeles.first());
  ecran->Modele_Click();
  qint64 ecartMax = 0;
  QElapsedTimer depuis;
  QTimer minuterie;
  minuterie.setInterval(10);
  QObject::connect(&minuterie, &QTimer::timeout, [&] {
    ecartMax = std::max(ecartMax, depuis.restart());
  });
  for (auto _ : etat) {
    etat.PauseTiming();
    ecran->ToutCocher_Click();
    repondeur->Prevoir(1);
    etat.ResumeTiming();
    depuis.start();
    minuterie.start();
    ecran->ImageStart_Click();
    minuterie.stop();
  }
  const QStringList textes = repondeur->Textes();
  if (textes.isEmpty() || textes.last() != u"Envoi terminé") etat.SkipWithError("campagne non terminée");
  // Every mail of every run went: the run is timed on real sends only.
  const ValeurLue echecs = OuvrirBase()->Valeur(QStringLiteral("SELECT count(*) FROM Evenements WHERE instr(Detail, ?) > 0"),
                                                {QStringLiteral(" : Echec d envoi")});
  const ValeurLue reussis = OuvrirBase()->Valeur(QStringLiteral("SELECT count(*) FROM Evenements WHERE instr(Detail, ?) > 0"),
                                                 {QStringLiteral(" : Envoi réussi")});
  if (!echecs.Trouvee() || echecs.valeur.toInt() != 0 || !reussis.Trouvee() || reussis.valeur.toInt() != kDestinataires)
    etat.SkipWithError("envois en échec");
  etat.counters["ecart_max_ms"] = double(ecartMax);
  DefinirEnvoyeurEmail(nullptr);
}

}  // namespace

BENCHMARK(Brut_DestinatairesFiltre)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(3);
BENCHMARK(Campagnes_ArbreSansEcran)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(3);
BENCHMARK(Campagnes_InitListe)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(3);
BENCHMARK(Campagnes_CocherCategorie)->Unit(benchmark::kMillisecond)->Iterations(20)->Repetitions(3);
BENCHMARK(Brut_ToutCocher)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(3);
BENCHMARK(Campagnes_ToutCocher)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(3);
BENCHMARK(Brut_PasPhoning)->Unit(benchmark::kMillisecond)->Iterations(50)->Repetitions(3);
BENCHMARK(Campagnes_PasPhoning)->Unit(benchmark::kMillisecond)->Iterations(50)->Repetitions(3);
BENCHMARK(Brut_Envoi500)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
BENCHMARK(Campagnes_Envoi500)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
