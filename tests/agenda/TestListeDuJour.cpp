// The day list of the agenda panel: its three classes, records and rows,
// the login's recurring events, the counter and the calendar's consistency;
// on a real journal and an offscreen panel.

#include "JournalTest.h"
#include "LanceurTest.h"
#include "core/Fichiers.h"
#include "core/Fenetres.h"
#include "agenda/FormListeActions.h"
#include "agenda/ListeDuJour.h"
#include "core/Base.h"
#include "core/BaseDonnees.h"
#include "core/Horloge.h"
#include "core/Principale.h"

#include <QApplication>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <gtest/gtest.h>

namespace {

// Builds the day list from a journal with a fixed clock, first as plain data and then through the
// panel that shows it. Tests insert actions for one day, build the list, and check how records are
// sorted into priority, normal and done, cut into rows and followed by the login's recurring
// events. The recurring events come from the global Principale::Recurrents, so a test sets them
// before it builds the list. Further tests cover the calendar cache, the sliding positions, the
// export and the closing of the panel.
class ListeDuJourTest : public JournalTest {
 protected:
  void SetUp() override {
    JournalTest::SetUp();
    // The clock must stand on the same day as the actions inserted below and the date given to
    // ConstruireListe.
    Horloge::Fixer(QDateTime(QDate(2026, 12, 17), QTime(8, 0)));  // a Thursday
    Agenda::ReglagesCalendrier::Courants().pauseMs = 0;
    ASSERT_TRUE(base->Executer(QStringLiteral("INSERT INTO Societes (Num, RaisonSociale) VALUES (3, 'L''Atelier Réuni')")));
  }
  qint64 Action(const QString& heure, const QString& detail, const QString& utilisateur = QStringLiteral("marc"), int numSoc = 3) {
    // An EXPECT is used because an ASSERT cannot return from a function that gives a value; a
    // failed insert is reported and the test goes on.
    EXPECT_TRUE(base->Executer(QStringLiteral("INSERT INTO Evenements (NumSoc, DateEvenement, DateCreationEvt, Utilisateur, "
                                              "Detail) VALUES (?, ?, '2026-12-01 08:00:00', ?, ?)"),
                               {numSoc, QString(QStringLiteral("2026-12-17 ") + heure), utilisateur, detail}));
    // Has to be read right after the insert, before another one changes the last number.
    return base->DernierNum();
  }
  Agenda::ListeDuJour Liste(const QString& utilisateur = QStringLiteral("marc")) {
    // The user whose actions are listed can vary, but the login stays marc; the recurring events
    // are matched against the login.
    return Agenda::ConstruireListe(*base, QDate(2026, 12, 17), utilisateur, QStringLiteral("marc"), Principale::Recurrents);
  }

};

TEST_F(ListeDuJourTest, ClassesEtLignes) {
  // The normal actions get the earlier hours, so the priority ones can only come first because of
  // their class.
  for (int i = 0; i < 5; ++i) Action(QStringLiteral("0%1:00:00").arg(i + 1), QStringLiteral("Appel %1").arg(i));
  Action(QStringLiteral("10:00:00"), QStringLiteral("Rappel URGENT du client"));
  Action(QStringLiteral("11:00:00"), QStringLiteral("important : devis"));
  const Agenda::ListeDuJour liste = Liste();
  EXPECT_EQ(liste.nbPrioritaires, 2);
  EXPECT_EQ(liste.nbNormales, 5);
  // Rows count from 0: two priority and three normal actions fill rows 0 to 4.
  EXPECT_EQ(liste.derniereLigne, 4);
  EXPECT_EQ(liste.lignes.at(0).couleur, Agenda::kCouleurPrioritaire);
  EXPECT_EQ(liste.lignes.at(1).couleur, Agenda::kCouleurPrioritaire);
  // The colon becomes a blank, which makes three in a row; a single pass turns the first two into
  // one and leaves two.
  EXPECT_EQ(liste.lignes.at(1).texte, QStringLiteral("important  devis\r\n"));  // one pass of double blanks
  for (int i = 2; i < 5; ++i) EXPECT_EQ(liste.lignes.at(i).couleur, Agenda::kCouleurNormale);
  EXPECT_EQ(liste.lignes.at(2).texte, QStringLiteral("Appel 0\r\n"));
  EXPECT_EQ(liste.lignes.at(2).titre, QStringLiteral("L'Atelier Réuni - Contact téléphonique"));
  EXPECT_FALSE(liste.lignes.at(5).visible);
  // Index of the next normal action to show: 0, 1 and 2 are on screen, 3 and 4 remain.
  EXPECT_EQ(liste.indexNormales, 3);  // two wait for the paging
  const Agenda::Compteur compteur = Agenda::CompteurRestantes(liste.Total(), liste.nbRealisees);
  EXPECT_EQ(compteur.texte, QStringLiteral("7 / 7 action(s) restante(s)"));
  EXPECT_EQ(compteur.haut, 8160);
}

TEST_F(ListeDuJourTest, ClassesDesTextes) {
  struct Cas {
    const char* detail;
    Agenda::Classe classe;
  };
  const Cas cas[] = {
      {"C'est URGENT", Agenda::Classe::Prioritaire},
      {"Ce n'est PAS URGENT du tout", Agenda::Classe::Normale},
      {"Devis\r\nTâche exécutée le 17/12/2026 par marc URGENT", Agenda::Classe::Realisee},
      {"tâche exécutée urgent", Agenda::Classe::Prioritaire},  // the marker's case counts
  };
  // The done marker wins over URGENT, and PAS URGENT cancels the priority. The word urgent counts
  // in small letters too, which is why the last case is a priority and not done.
  for (const Cas& c : cas) EXPECT_EQ(Agenda::ClasseDeLAction(QString::fromUtf8(c.detail)), c.classe) << c.detail;
  // The same word at the head of a text of 307 characters no longer gives priority, so length
  // matters as well.
  EXPECT_EQ(Agenda::ClasseDeLAction(QStringLiteral("URGENT ") + QString(300, u'x')), Agenda::Classe::Normale);
  // The planning line, the OTL line and the one-character line go away, colons become blanks, and
  // each line that is kept ends with CR LF.
  EXPECT_EQ(Agenda::TexteDeLAction(QStringLiteral("Rappel: 14:30\r\nx\r\nPlanification modifiée par paul\r\n(OTL 12)\r\nfin")),
            QStringLiteral("Rappel 14 30\r\nfin\r\n"));
}

TEST_F(ListeDuJourTest, TitresCompteurEtRecurrents) {
  const qint64 fait = Action(QStringLiteral("09:00:00"), QStringLiteral("Devis\r\nTâche exécutée le 17/12/2026 par marc"), QStringLiteral("marc"), 0);
  Agenda::ListeDuJour liste = Liste();
  // With no company the title keeps its separator and starts with a blank.
  EXPECT_EQ(liste.lignes.at(0).titre, QStringLiteral(" - Bon de commande / Devis"));
  EXPECT_EQ(liste.lignes.at(0).couleur, Agenda::kCouleurRealisee);
  EXPECT_EQ(liste.lignes.at(0).numEvt, QString::number(fait));
  EXPECT_EQ(Agenda::CompteurRestantes(liste.Total(), liste.nbRealisees).texte, QStringLiteral("0 / 1 action restante"));
  EXPECT_EQ(Agenda::CompteurRestantes(1, 0).haut, 3840);
  EXPECT_TRUE(Agenda::CompteurRestantes(0, 0).texte.isEmpty());

  // Later than the done action, yet it takes row 0 further down, because done actions come after
  // normal ones.
  const qint64 processus = Action(QStringLiteral("10:00:00"), QStringLiteral("Processus (PRC2) (TRC4)\r\nRelancer le client"));
  // A Thursday recurrence of the login already listed, another one not, one
  // of another user, one ended.
  Principale::Recurrents = {
      QStringLiteral("%1,3,marc,17/12/2026 10:00:00,5,01/12/2026 08:00:00,31/12/2030,PROCESSUS  ").arg(processus),
      QStringLiteral("77,3,marc,16/12/2026 09:00:00,5,01/12/2026 08:00:00,31/12/2030,TOUS LES LUNDI ET CHAQUE JEUDI  "),
      QStringLiteral("78,3,paul,17/12/2026 09:00:00,5,01/12/2026 08:00:00,31/12/2030,X  "),
      QStringLiteral("79,3,marc,17/12/2026 09:00:00,5,01/12/2026 08:00:00,10/12/2026,FINI  ")};
  liste = Liste(QStringLiteral("paul"));  // the recurring rows stay the login's
  // Paul has no action that day, so the total is 0 although rows are filled: recurring events are
  // not part of it.
  EXPECT_EQ(liste.Total(), 0);
  EXPECT_EQ(liste.lignes.at(0).titre, QStringLiteral("Evenement récurrent "));
  // For paul the process action is not among the records, so its recurrence is shown and takes row
  // 0, pushing event 77 to row 1.
  EXPECT_EQ(liste.lignes.at(1).numEvt, QStringLiteral("77"));

  // In marc's own list the process action is already a record, so its recurrence is left out and
  // only 77 is added.
  liste = Liste();
  EXPECT_EQ(liste.lignes.at(0).titre, QStringLiteral("L'Atelier Réuni - Contact téléphonique (Processus)"));
  EXPECT_EQ(liste.lignes.at(0).texte, QStringLiteral("Relancer le client\r\n"));
  EXPECT_EQ(liste.lignes.at(2).texte, QString());  // the empty pass of the first fill
  EXPECT_EQ(liste.lignes.at(3).numEvt, QStringLiteral("77"));
  EXPECT_FALSE(liste.lignes.at(4).visible);
  // Counts rows rather than actions: two records, the empty row and event 77 make 4.
  EXPECT_EQ(liste.compteur, 4);
}

TEST_F(ListeDuJourTest, PanneauEtCoherenceDuCalendrier) {
  FormListeActions panneau;
  panneau.resize(400, 900);
  // The panel is never shown here, so isVisible() would be false for its children in any case;
  // isHidden() tells whether the widget itself was hidden.
  EXPECT_TRUE(panneau.ActionC(0)->isHidden());
  EXPECT_FALSE(panneau.Label2()->isHidden());
  EXPECT_TRUE(panneau.ActionsRestantes()->isHidden());

  // An action added behind the calendar's back: the day's cell was grey, so
  // the month's file is recomputed and the day drawn bold.
  Action(QStringLiteral("14:00:00"), QStringLiteral("Rendez-vous au siège"));
  // The action was inserted after the panel was built, so this call has to read the journal again
  // for the row to appear.
  panneau.ActualiserListe();
  EXPECT_FALSE(panneau.ActionC(0)->isHidden());
  EXPECT_TRUE(panneau.Label2()->isHidden());
  EXPECT_EQ(panneau.ActionsRestantes()->text(), QStringLiteral("1 / 1 action restante"));
  // The list of bold days and the state of the current day are checked apart, since both must
  // follow the recomputed month.
  EXPECT_TRUE(Agenda::JourDansListe(panneau.Jours().gras, 17));
  EXPECT_TRUE(panneau.JourCourantGras());
  EXPECT_EQ(panneau.findChild<QLabel*>(QStringLiteral("TexteAction0"))->text(), QStringLiteral("Rendez-vous au siège"));
  EXPECT_TRUE(QFile::exists(panneau.FichierCacheCal()));
}

TEST(GlissementListe, SensSelonLeJour) {
  // From 17/12 to 16/12 the old rows leave to the left, the new ones come from the right.
  const QList<int> sortie = Agenda::GlissementSortie(true);
  const QList<int> entree = Agenda::GlissementEntree(true);
  ASSERT_EQ(sortie.size(), 11);
  // Eleven positions make ten steps of 300, from 0 to 3000 away.
  EXPECT_EQ(sortie.first(), 0);
  EXPECT_EQ(sortie.at(1), -300);
  EXPECT_EQ(sortie.last(), -3000);
  // The new rows start 3000 to the right and stop at 0 while the old ones go from 0 to -3000; the
  // other direction mirrors the signs.
  EXPECT_EQ(entree.first(), 3000);
  EXPECT_EQ(entree.last(), 0);
  EXPECT_EQ(Agenda::GlissementSortie(false).last(), 3000);
  EXPECT_EQ(Agenda::GlissementEntree(false).first(), -3000);
}

TEST_F(ListeDuJourTest, ExportDuJourEtFermeture) {
  // The test keeps its own pointer to the launcher so that it can read which documents were handed
  // over.
  auto lanceur = std::make_shared<LanceurTest>();
  DefinirLanceur(lanceur);
  // The five actions differ by what decides their export: a company, none, the shared user Tous,
  // another user, and a done marker.
  Action(QStringLiteral("09:00:00"), QStringLiteral("Rappeler l'hôtel ; « vite »"));
  Action(QStringLiteral("10:00:00"), QStringLiteral("Sans société"), QStringLiteral("marc"), 0);
  Action(QStringLiteral("11:00:00"), QStringLiteral("Pour tous"), QStringLiteral("Tous"));
  Action(QStringLiteral("12:00:00"), QStringLiteral("De Paul"), QStringLiteral("paul"));
  Action(QStringLiteral("13:00:00"), QStringLiteral("Fait\r\nTâche exécutée le 17/12/2026 par marc"));
  Fenetres::Enregistrer(QStringLiteral("FormListeActions"), [] { return new FormListeActions; });
  // The cast holds because the factory registered just above under this name creates that very
  // class.
  auto* panneau = static_cast<FormListeActions*>(Fenetres::AuPremierPlan(QStringLiteral("FormListeActions")));
  panneau->ActionsRestantes_Click();
  ASSERT_EQ(lanceur->documents.size(), 1);
  QFile fichier(lanceur->documents.first());
  ASSERT_TRUE(fichier.open(QIODevice::ReadOnly));
  // The export is UTF-8 after its byte-order mark.
  const QString contenu = QString::fromUtf8(fichier.readAll()).remove(QChar(0xFEFF));
  EXPECT_TRUE(contenu.contains(QStringLiteral("Rappeler l'hôtel")));
  EXPECT_TRUE(contenu.contains(QStringLiteral("Pour tous")));
  EXPECT_TRUE(contenu.contains(QStringLiteral("Tâche exécutée")));  // done actions are exported
  EXPECT_FALSE(contenu.contains(QStringLiteral("Sans société")));
  EXPECT_FALSE(contenu.contains(QStringLiteral("De Paul")));
  // Rows follow the hour: the 09:00 action comes before the 11:00 one.
  EXPECT_LT(contenu.indexOf(QStringLiteral("Rappeler")), contenu.indexOf(QStringLiteral("Pour tous")));

  // Set to another screen first, so that finding "1" afterwards proves that closing changed it.
  Principale::DefinirEcranEnCours(QStringLiteral("2"));
  panneau->Fermer_Click();
  // Pending events run before the window is looked up; panneau must not be used from here on.
  QApplication::processEvents();
  EXPECT_FALSE(Fenetres::EstChargee(QStringLiteral("FormListeActions")));
  EXPECT_EQ(Principale::EcranEnCours, QStringLiteral("1"));
  DefinirLanceur(nullptr);
}

}  // namespace
