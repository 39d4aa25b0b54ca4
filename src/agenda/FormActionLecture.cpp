// The action editor's live reading of its free text: on every change, while
// the switch is on, the date, time, duration, type, recurrence, outside
// trip, assignee and nature follow the text, and the name it speaks of is
// proposed among the companies.

#include "agenda/FormAction.h"
#include "agenda/LectureAction.h"
#include "agenda/NomsAgenda.h"
#include "core/BaseDonnees.h"
#include "core/Horloge.h"
#include "core/Principale.h"
#include "events/ModEvenements.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>

namespace {
const QString kDuree = QStringLiteral("Durée");
const QString kPeriodicite = QStringLiteral("Periodicite");
const QString kDateFin = QStringLiteral("DateFin");
}  // namespace

void FormAction::TexteAction_Change() {
  if (InterpretationActive()) LireTexte(m_texteAction->toPlainText());
  if (Boite(NomsAgenda::FormAction::TypedAction)->text().left(4) == u"Avis") Boite(kDuree)->clear();
  AppliquerCommandes(ReglesAction::CommandesVisibles(Boite(NomsAgenda::FormAction::Num)->text().toLongLong(),
                                                     Nature() == CalendrierMois::kInformation, m_texteAction->toPlainText()));
}

void FormAction::Poser(const QString& nom, const QString& valeur) {
  QLineEdit* boite = Boite(nom);
  if (!boite || boite->text() == valeur) return;
  boite->setText(valeur);
  Peindre(nom);
}

void FormAction::LireTexte(const QString& texte) {
  // A re-planning by drag and drop wrote its marker: the date and time stay
  // those the calendar gave.
  if (!texte.contains(QStringLiteral("Planification modifiée"))) {
    Poser(NomsAgenda::FormAction::JourJ, InterpreterDate(texte));
    // The reader gives the current time for a text that names none: the
    // box then keeps the time it holds.
    const QString heure = InterpreterHeure(texte);
    QLineEdit* boite = Boite(NomsAgenda::FormAction::Heure);
    if (heure != boite->text() && heure != Horloge::Maintenant().toString(QStringLiteral("HH:mm"))) {
      boite->setText(heure);
      Peindre(NomsAgenda::FormAction::Heure);
    }
  }
  const std::optional<int> duree = InterpreterDuree(texte);
  if (duree) Poser(kDuree, LectureAction::LibelleDuree(*duree));
  Poser(NomsAgenda::FormAction::TypedAction, TypeEvenement(texte));
  const QString type = Boite(NomsAgenda::FormAction::TypedAction)->text();
  m_exterieur->setVisible(!type.contains(QStringLiteral("Contact")) && Nature() != CalendrierMois::kInformation);
  m_exterieur->setChecked(LectureAction::Exterieur(texte));
  Poser(kPeriodicite, LectureAction::Periodicite(texte));
  QLineEdit* utilisateur = Boite(NomsAgenda::FormAction::Utilisateur);
  if (utilisateur->text().isEmpty()) utilisateur->setText(Principale::Utilisateur());
  LireNature(duree.value_or(0));
  if (const std::optional<QString> fin = LectureAction::PieceFin(texte)) Poser(kDateFin, InterpreterDate(*fin));
  ChercherNomDansTexte(texte);
}

void FormAction::LireNature(qint64 duree) {
  const LectureAction::EtatNature etat{.duree = duree,
                                       .jourJ = Boite(NomsAgenda::FormAction::JourJ)->text(),
                                       .heure = Boite(NomsAgenda::FormAction::Heure)->text(),
                                       .type = Boite(NomsAgenda::FormAction::TypedAction)->text(),
                                       .nature = Nature()};
  const std::optional<int> option = LectureAction::NatureLue(etat, Horloge::Maintenant());
  if (!option) return;
  SelectionnerNature(*option);
  Peindre(m_natures[*option]->objectName());
}

void FormAction::ChercherNomDansTexte(const QString& texte) {
  const std::shared_ptr<Base> base = OuvrirBase();
  if (!base) return;
  const LectureAction::NomTrouve trouve = LectureAction::ChercherNom(*base, texte);
  if (!trouve.candidat) return;
  m_nomRecherche->setText(trouve.motCherche);
  RemplirListeSoc(trouve.propositions);
}

void FormAction::ListeActions_Click(QListWidgetItem* entree) {
  if (!entree) return;
  m_texteAction->setPlainText(LectureAction::AvecTypeAction(m_texteAction->toPlainText(), Principale::TypesAct, entree->text()));
  m_texteAction->moveCursor(QTextCursor::End);
  Boite(NomsAgenda::FormAction::TypedAction)->setText(entree->text());
  m_listeActions->hide();
  // The time box keeps its time: the reading below replaces it only by a
  // time the text names.
  m_modifie = true;
  TexteAction_Change();
}
