// The action editor's writing commands: the save of a new or changed action
// with the calendars and views that follow it, the delete (a process chain
// at once), and the mark-done. Each ends by unloading the editor, except
// where the user must correct something first.

#include "agenda/EnregistrementAction.h"
#include "agenda/FormAction.h"
#include "agenda/NomsAgenda.h"
#include "companies/NomsSocietes.h"
#include "core/Arbres.h"
#include "core/BaseDonnees.h"
#include "core/BoitesEcrans.h"
#include "core/ContexteEcrans.h"
#include "core/Dates.h"
#include "core/Droits.h"
#include "core/Fenetres.h"
#include "core/Horloge.h"
#include "core/MessageBox.h"
#include "core/Principale.h"
#include "core/TraitementChaines.h"
#include "events/ConventionsEvenements.h"
#include "events/ModEvenements.h"
#include "sync/GCalModule.h"
#include "sync/ModOutlook.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

namespace {

namespace EA = EnregistrementAction;

QDateTime LireInstant(const QString& texte) {
  const std::optional<QDateTime> date = Dates::LireDate(texte.trimmed());
  return date ? *date : QDateTime();
}

}  // namespace

void FormAction::EnregistrerAction() {
  const QString texte = m_texteAction->toPlainText();
  if (EA::NatureManquante(texte)) {
    AfficherMessage(EA::kNatureManquante, 0);
    return;
  }
  const QString num = Boite(NomsAgenda::FormAction::Num)->text();
  if (num.isEmpty() && !texte.isEmpty()) {
    EnregistrerNouvelle(texte);
  } else if (!num.isEmpty() && m_modifie && !EnregistrerModifiee()) {
    // The row is not written: the editor stays for the user to correct.
    return;
  }
  Decharger();
}

void FormAction::EnregistrerNouvelle(const QString& texte) {
  QLineEdit* numSoc = Boite(NomsAgenda::FormAction::NumSoc);
  if (numSoc->text() == u"-1" && m_listeSoc->count() == 1) {
    Boite(NomsAgenda::FormAction::Societe)->setText(m_listeSoc->item(0)->text());
    numSoc->setText(QString::number(m_listeSoc->item(0)->data(Qt::UserRole).toLongLong()));
  }
  // The store reads the time and the nature from the text itself.
  AjouterEvenement(EA::AvecCRLF(texte), numSoc->text().toInt(), Boite(NomsAgenda::FormAction::JourJ)->text());
  hide();
}

bool FormAction::EnregistrerModifiee() {
  QLineEdit* jourJ = Boite(NomsAgenda::FormAction::JourJ);
  QLineEdit* heure = Boite(NomsAgenda::FormAction::Heure);
  // A time or date the row cannot take is refused before anything changes.
  const QString heureNormalisee = EA::NormaliserHeure(heure->text());
  const std::optional<QTime> temps = EA::HeureEnregistree(heureNormalisee);
  if (!temps) {
    AfficherMessage(EA::kHeureInvalide, 0);
    return false;
  }
  const QString jourTexte = jourJ->text().isEmpty() ? Dates::DateDuJour() : jourJ->text();
  const std::optional<QDate> jour = ReglesAction::LireJour(jourTexte);
  if (!jour) {
    AfficherMessage(EA::kDateInvalide, 0);
    return false;
  }

  hide();
  heure->setText(heureNormalisee);
  if (jourJ->text() != jourTexte) jourJ->setText(jourTexte);
  const QString login = Principale::Utilisateur();
  const QString assigne = Boite(NomsAgenda::FormAction::Utilisateur)->text();
  QString texte = m_texteAction->toPlainText();
  texte.replace(u'"', u'\'');
  texte = EA::AvecEnTete(texte, assigne, login);
  {
    // The save works on the fields it has checked: no reading of the text
    // meanwhile.
    const QSignalBlocker bloque(m_texteAction);
    m_texteAction->setPlainText(texte);
  }

  const qint64 num = Boite(NomsAgenda::FormAction::Num)->text().toLongLong();
  const qint64 numSoc = Boite(NomsAgenda::FormAction::NumSoc)->text().toLongLong();
  const bool information = Nature() == CalendrierMois::kInformation;
  const EA::LigneAction ligne{.num = num,
                              .numSoc = numSoc,
                              .detail = EA::DetailStocke(texte, m_lienOutlook),
                              .utilisateur = assigne,
                              .information = information,
                              .dateEvenement = QDateTime(*jour, *temps)};
  const std::shared_ptr<Base> base = OuvrirBase();
  if (!base || !EA::EcrireAction(*base, ligne)) {
    show();
    AfficherMessage(EA::kEchecMiseAJour, 0);
    return false;
  }
  const QDateTime creation = LireInstant(m_creeLe->text());
  if (information && creation.isValid()) jourJ->setText(Evenements::TexteJour(creation));
  FermerBase();

  const QDate jourAction = ReglesAction::LireJour(jourJ->text()).value_or(*jour);
  const bool planifiee = EA::Planifiee(creation, jourAction, *temps);

  if (Principale::Coche(QStringLiteral("MAJOutlook")) == 1 && planifiee) {
    if (m_utilisateurInitial == login && assigne != m_utilisateurInitial) {
      // Given to someone else: the appointment leaves this user's calendar,
      // and the text its link.
      ExporterEvtOutlook(int(num), true, false);
      texte = EA::SansLienOutlook(texte);
      {
        const QSignalBlocker bloque(m_texteAction);
        m_texteAction->setPlainText(texte);
      }
      m_lienOutlook.clear();
      if (const std::shared_ptr<Base> encore = OuvrirBase()) (void)EA::EcrireTexte(*encore, num, EA::AvecCRLF(texte));
    } else if (assigne == login || assigne == Evenements::kTous) {
      ExporterEvtOutlook(int(num), false, false);
    }
  }
  // The row is written: one synchronisation pushes it; the copies of the
  // other calendars go only when the action changes hands.
  if (Principale::Coche(QStringLiteral("UseGoogleAccount")) == 1 && planifiee) {
    if (assigne != m_utilisateurInitial) SupprimerEvtGoogle(QString::number(num));
    if (!Principale::Texte(QStringLiteral("GoogleAccount")).isEmpty() && !Evenements::EstSansDate(jourAction)) SynchroAgendaGoogle();
  }
  QApplication::processEvents();
  SuivreEnregistrement(texte, planifiee);
  return true;
}

// After the save: the follow-up, the agenda panel, the calendar and the
// tree's marks refresh themselves on the journal writer's signal; what is
// left here is the editor's own part and the recurring entries.
void FormAction::SuivreEnregistrement(const QString& texte, bool) {
  const QDate jour = ReglesAction::LireJour(Boite(NomsAgenda::FormAction::JourJ)->text()).value_or(QDate());
  if (Boite(NomsAgenda::FormAction::Societe)->text().isEmpty()) {
    hide();
    QApplication::processEvents();
  }
  const QString cle = TraitementChaines::NormaliserTexte(texte);
  if (jour > Horloge::Aujourdhui() && (cle.contains(QStringLiteral("TOUS LES")) || cle.contains(QStringLiteral("CHAQUE"))))
    ChargerRecurrents(true);
}

void FormAction::SupprimerAction() {
  const QString num = Boite(NomsAgenda::FormAction::Num)->text();
  if (num.isEmpty()) return;
  if (!Habilitation(Droit::SuppressionEvenements)) {
    AfficherMessage(EA::kSansAutorisation, 0);
    return;
  }
  const QString texte = m_texteAction->toPlainText();
  // A chain is deleted only by a tag that names its process: an empty one
  // would take every row of the company; such an action goes alone.
  const QString etiquette = EA::EtiquetteProcessus(texte);
  if (!etiquette.isEmpty()) {
    SupprimerChaine(etiquette);
    return;
  }
  // The text tells the store whether the recurring events must be rebuilt.
  (void)SupprimerEvenement(num.toInt(), Boite(NomsAgenda::FormAction::NumSoc)->text().toInt(),
                           Boite(NomsAgenda::FormAction::JourJ)->text(), texte);
  Decharger();
}

void FormAction::SupprimerChaine(const QString& etiquette) {
  if (AfficherMessage(EA::kConfirmation, 1) != Reponse::Ok) {
    Decharger();
    return;
  }
  hide();
  const qint64 num = Boite(NomsAgenda::FormAction::Num)->text().toLongLong();
  const qint64 numSoc = Boite(NomsAgenda::FormAction::NumSoc)->text().toLongLong();
  std::shared_ptr<Base> base = OuvrirBase();
  if (!base) {
    Decharger();
    return;
  }
  // Each row of the chain leaves the external calendars with it.
  if (!EA::SupprimerChaine(*base, numSoc, etiquette)) {
    show();
    AfficherMessage(EA::kEchecMiseAJour, 0);
    return;
  }
  QApplication::processEvents();
  // Without a company nothing shows the chain: the editor stays loaded,
  // hidden, for the next opener.
  if (numSoc == -1) return;
  // The views follow on the writer's signal.
  ChargerRecurrents(true);
  Decharger();
}

void FormAction::RealiserAction() {
  const qint64 num = Boite(NomsAgenda::FormAction::Num)->text().toLongLong();
  // Only the stored row is marked: the editor's unsaved changes stay unsaved.
  if (num > 0)
    (void)MarquerRealise(int(num), Boite(NomsAgenda::FormAction::NumSoc)->text().toInt(), Boite(NomsAgenda::FormAction::JourJ)->text(),
                         m_texteAction->toPlainText());
  Decharger();
}
