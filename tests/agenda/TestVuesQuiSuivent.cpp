// The views that show the journal learn of a new entry from the notifier:
// the follow-up of the company on display and the agenda panel each refresh
// once after the command that wrote, the follow-up only for its company.

#include "JournalTest.h"
#include "agenda/CalendrierAgenda.h"
#include "agenda/FormListeActions.h"
#include "agenda/NomsAgenda.h"
#include "automation/ModMaintenance.h"
#include "core/Fenetres.h"
#include "core/Fichiers.h"
#include "events/ModEvenements.h"
#include "events/PanneauSuivi.h"

#include <QCoreApplication>
#include <QListWidget>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

class VuesQuiSuiventTest : public JournalTest {
 protected:
  void SetUp() override {
    JournalTest::SetUp();
    Principale::Droits = QStringLiteral("1;1;1;1;1;1;1;1;1;1;1;1;1;1");
    ASSERT_TRUE(base->Executer(
        QStringLiteral("INSERT INTO Societes (Num, RaisonSociale) VALUES (3, 'L''Atelier « Réuni »'), (4, 'Œuvres & Cie')")));
    EnregistrerFenetresAgenda();
    agenda = qobject_cast<FormListeActions*>(Fenetres::Charger(NomsAgenda::FormListeActions::Nom));
    ASSERT_NE(agenda, nullptr);
    suivi = std::make_unique<PanneauSuivi>(SocieteSuivie{[this] { return affichee; }, [] { return QStringLiteral("L'Atelier « Réuni »"); },
                                                         [] { return QString(); }, [] { return false; }, [](bool) {}});
    QObject::connect(agenda, &FormListeActions::Rafraichi, [this] { ++agendas; });
    QObject::connect(suivi.get(), &PanneauSuivi::Rafraichi, [this] { ++suivis; });
  }
  void TearDown() override {
    suivi.reset();
    Fenetres::DechargerTout();
    JournalTest::TearDown();
  }
  static void FinDeCommande() {
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
  }

  QString affichee = QStringLiteral("3");
  FormListeActions* agenda = nullptr;
  std::unique_ptr<PanneauSuivi> suivi;
  int suivis = 0;
  int agendas = 0;
};

TEST_F(VuesQuiSuiventTest, UneEntreeRafraichitLeSuiviDeSaSocieteEtLAgendaUneFois) {
  AjouterEvenement(QStringLiteral("Rappeler l'atelier demain 9h"), 3, QString());
  EXPECT_EQ(suivis + agendas, 0) << "nothing is redrawn while the command runs";
  FinDeCommande();
  EXPECT_EQ(suivis, 1);
  EXPECT_EQ(agendas, 1);
  ASSERT_GT(suivi->ListeSuivi()->topLevelItemCount(), 0);

  // Another company's entry: the agenda follows, the follow-up of company 3
  // does not.
  AjouterEvenement(QStringLiteral("Envoyer le devis à Œuvres & Cie"), 4, QString());
  FinDeCommande();
  EXPECT_EQ(suivis, 1);
  EXPECT_EQ(agendas, 2);
  // The undated task is in the panel's list after its refresh.
  bool trouve = false;
  for (int i = 0; i < agenda->ListeTaches2030()->count(); ++i)
    trouve = trouve || agenda->ListeTaches2030()->item(i)->text().contains(QStringLiteral("Œuvres"));
  EXPECT_TRUE(trouve);
}

// Entries written while the agenda panel is not loaded: when it opens, the
// month shows their days, not the days its cache file kept from before.
TEST_F(VuesQuiSuiventTest, LePanneauOuvertApresUneEcritureMontreSonJour) {
  Fenetres::Decharger(NomsAgenda::FormListeActions::Nom);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  const QString login = Principale::Utilisateur();
  const Agenda::JoursDuMois avant = Agenda::CalculJoursGras(login, QDate(2026, 12, 17), false, false, {});
  ASSERT_FALSE(Agenda::JourDansListe(avant.gras, 22));
  ASSERT_TRUE(QFile::exists(Agenda::FichierCacheCal(login, QDate(2026, 12, 17))));

  AjouterEvenement(QStringLiteral("RDV le 22/12/2026 à 14h avec l'atelier « Réuni »"), 3, QString());
  FinDeCommande();
  auto* ouvert = qobject_cast<FormListeActions*>(Fenetres::AuPremierPlan(NomsAgenda::FormListeActions::Nom));
  ASSERT_NE(ouvert, nullptr);
  ouvert->DefinirDateEnCours(QDate(2026, 12, 17));
  const std::optional<CasesMois> cases = ouvert->CasesAffichees(QStringLiteral("Décembre 2026"));
  ASSERT_TRUE(cases.has_value());
  bool vingtDeuxEnGras = false;
  for (const CaseJour& c : *cases) vingtDeuxEnGras = vingtDeuxEnGras || (c.legende == u"22" && c.gras);
  EXPECT_TRUE(vingtDeuxEnGras);
}

TEST_F(VuesQuiSuiventTest, DeuxEcrituresDUneCommandeDonnentUnRafraichissement) {
  AjouterEvenement(QStringLiteral("Rappeler demain 9h"), 3, QString());
  AjouterEvenement(QStringLiteral("RDV le 22/12/2026 à 14h"), 3, QString());
  const qint64 num = base->Valeur(QStringLiteral("SELECT max(Num) FROM Evenements")).valeur.toLongLong();
  ASSERT_TRUE(MarquerRealise(int(num), 3, QString(), QString()));
  FinDeCommande();
  EXPECT_EQ(suivis, 1);
  EXPECT_EQ(agendas, 1);
  // No company on display: the follow-up stays.
  affichee.clear();
  AjouterEvenement(QStringLiteral("Rappeler demain 10h"), 3, QString());
  FinDeCommande();
  EXPECT_EQ(suivis, 1);
  EXPECT_EQ(agendas, 2);
}

// The remote-access server writes the journal itself and leaves maj.txt
// beside the database: the same views refresh once, the follow-up only for
// the company the signal names, the agenda panel only for its own day or a
// signal that names none.
TEST_F(VuesQuiSuiventTest, LeSignalDuServeurRafraichitLesMemesVues) {
  struct Cas {
    const char* signal;
    int suivis;
    int agendas;
  };
  const Cas cas[] = {{"3;%1;17/12/2026 15:00:00", 1, 1}, {"4;%1;17/12/2026", 0, 1}, {"-1;%1;", 0, 1},
                     {"3;%1;18/12/2026 09:00:00", 1, 0}, {"-1;%1;2026-12-16 08:00:00", 0, 0}, {"4;%1;pas une date", 0, 1}};
  agenda->DefinirDateEnCours(QDate(2026, 12, 17));
  FinDeCommande();
  int suivisAttendus = suivis;
  int agendasAttendus = agendas;
  for (const Cas& c : cas) {
    // The server's own connection to the file (the shared one is closed
    // by the signal's reading).
    const std::shared_ptr<Base> serveur = OuvrirBase();
    ASSERT_TRUE(serveur);
    ASSERT_TRUE(serveur->Executer(QStringLiteral("INSERT INTO Evenements (NumSoc, DateEvenement, DateCreationEvt, Utilisateur, "
                                                 "Detail) VALUES (3, '2026-12-17 15:00:00', '2026-12-17 10:00:00', 'marc', ?)"),
                                  {QStringLiteral("Rappel écrit par le serveur « distant »")}));
    const qint64 num = serveur->DernierNum();
    ASSERT_TRUE(Fichiers::EcrireFichier(Principale::Chemin + QStringLiteral("/maj.txt"),
                                        QString::fromLatin1(c.signal).arg(num), 0));
    VerifierMajBase();
    EXPECT_EQ(suivis, suivisAttendus) << "nothing is redrawn while the command runs";
    FinDeCommande();
    suivisAttendus += c.suivis;
    EXPECT_EQ(suivis, suivisAttendus) << c.signal;
    agendasAttendus += c.agendas;
    EXPECT_EQ(agendas, agendasAttendus) << c.signal;
  }
  EXPECT_GT(suivi->ListeSuivi()->topLevelItemCount(), 0);
}

}  // namespace
