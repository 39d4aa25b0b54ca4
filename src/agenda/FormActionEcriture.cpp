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
const QString kProspect = NomsSocietes::FormProspect::Nom;
const QString kAgenda = NomsAgenda::FormListeActions::Nom;
const QString kCalendrier = NomsAgenda::FormNewCal::Nom;

QDateTime LireInstant(const QString& texte) {
  const std::optional<QDateTime> date = Dates::LireDate(texte.trimmed());
  return date ? *date : QDateTime();
}

// What the company screen shows of the company on display.
QString CarteLue(const char* boite) { return Contexte::Societe().Texte(QString::fromLatin1(boite)); }

// The company's node in the company tree: the plain picture for an action of
// today or earlier, the planned pictures (node and group) for a later one.
void MarquerArbre(qint64 numSoc, bool future) {
  QTreeWidget* arbre = Evenements::ArbreDesSocietes();
  if (!arbre || numSoc <= 0) return;
  const QString cle = u's' + QString::number(numSoc);
  for (QTreeWidgetItemIterator it(arbre); *it; ++it) {
    if (Arbres::Cle(**it) != cle) continue;
    Arbres::DefinirImage(*arbre, **it, future ? 5 : 2);
    if (QTreeWidgetItem* parent = (*it)->parent(); parent && future) Arbres::DefinirImage(*arbre, *parent, 7);
  }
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
  MarquerArbre(numSoc, jourAction > Horloge::Aujourdhui());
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

// The open views that show the saved action follow it.
void FormAction::SuivreEnregistrement(const QString& texte, bool planifiee) {
  const QString num = Boite(NomsAgenda::FormAction::Num)->text();
  const QString numSoc = Boite(NomsAgenda::FormAction::NumSoc)->text();
  const QDate jour = ReglesAction::LireJour(Boite(NomsAgenda::FormAction::JourJ)->text()).value_or(QDate());
  if (Boite(NomsAgenda::FormAction::Societe)->text().isEmpty()) {
    hide();
    QApplication::processEvents();
    if (Fenetres::FormChargee(kCalendrier)) Fenetres::Appeler(kCalendrier, NomsAgenda::FormNewCal::ChargerCalendrier);
  } else if (Contexte::Societe().Charge() && (CarteLue("RaisonSociale") == m_societeInitiale || CarteLue("Num") == numSoc)) {
    Fenetres::Appeler(kProspect, NomsSocietes::FormProspect::InitSuivi);
  }
  const QString cle = TraitementChaines::NormaliserTexte(texte);
  if (jour > Horloge::Aujourdhui() && (cle.contains(QStringLiteral("TOUS LES")) || cle.contains(QStringLiteral("CHAQUE"))))
    ChargerRecurrents(true);
  if (Fenetres::FormChargee(kAgenda) && planifiee) {
    Fenetres::Appeler(kAgenda, NomsAgenda::FormListeActions::ActualiserJour, jour);
    if (m_dateInitiale.date() == Fenetres::LirePropriete(kAgenda, NomsAgenda::FormListeActions::DateEnCours).toDate())
      Fenetres::Appeler(kAgenda, NomsAgenda::FormListeActions::ActualiserListe);
  }
  if (Fenetres::FormChargee(kCalendrier)) Fenetres::Appeler(kCalendrier, NomsAgenda::FormNewCal::MajEvt, num.toInt());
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
  if (CarteLue("Num") == QString::number(numSoc)) Fenetres::Appeler(kProspect, NomsSocietes::FormProspect::InitSuivi);
  ChargerRecurrents(true);
  if (Fenetres::FormChargee(kAgenda))
    Fenetres::Appeler(kAgenda, NomsAgenda::FormListeActions::ActualiserJour,
                      ReglesAction::LireJour(Boite(NomsAgenda::FormAction::JourJ)->text()).value_or(QDate()));
  if (Fenetres::FormChargee(kCalendrier)) Fenetres::Appeler(kCalendrier, NomsAgenda::FormNewCal::MajEvt, int(num));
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
