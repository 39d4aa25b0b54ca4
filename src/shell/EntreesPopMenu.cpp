// The function entries of pages 1 to 7 of the quick panel: each opens a
// screen in a given state, applies a canned company filter, prints the
// day's or the week's actions or opens a page of the settings dialog.

#include "shell/EntreesPopMenu.h"

#include "agenda/NomsAgenda.h"
#include "companies/NomsSocietes.h"
#include "core/ContexteEcrans.h"
#include "core/Fenetres.h"
#include "core/Horloge.h"
#include "core/Principale.h"
#include "import/NomsImport.h"
#include "reporting/ImprimerActions.h"
#include "reporting/NomsRapports.h"
#include "sales/NomsVentes.h"
#include "settings/NomsParametres.h"
#include "shell/NomsShell.h"
#include "templates/NomsModeles.h"

#include <QCoreApplication>

namespace {

const QString kProspect = NomsSocietes::FormProspect::Nom;
const QString kFinance = NomsVentes::FormFinance::Nom;
const QString kDetailFinance = NomsVentes::FormDetailFinance::Nom;
const QString kMailing = NomsVentes::FormMailing::Nom;
const QString kAssistant = NomsImport::FormAssistImportSoc::Nom;

// A screen refused (its right) leaves the screen in front as it was.
bool Avant(const QString& ecran, const char* ecranEnCours = nullptr) {
  // A refused screen returns before EcranEnCours is touched, so the number keeps naming the screen
  // that is still in front. Without ecranEnCours the number is left alone even on success.
  if (!Fenetres::AuPremierPlan(ecran)) return false;
  if (ecranEnCours) Principale::DefinirEcranEnCours(QString::fromLatin1(ecranEnCours));
  return true;
}

// The page number goes to the dialog as it is and is not always the entry's own index: entry 20
// opens page 9 and entry 24 page 0, while 7 and 10 match.
void Parametres(int page) {
  Fenetres::AuPremierPlan(NomsParametres::FormParametres::Nom);
  Fenetres::Appeler(NomsParametres::FormParametres::Nom, NomsParametres::FormParametres::AfficherParam, page);
}

// The type is itself the name of the method called on the campaign screen, so it must be one of
// the names that screen answers to.
void Campagne(const char* type) {
  if (Avant(kMailing, "3")) Fenetres::Appeler(kMailing, type);
}

// Puts the company screen forward, then the actions list if it is already loaded, and handles
// pending events before FormVide is unloaded. The filter is a whole SQL clause, "where" included.
// It travels through the shared Principale::Filtre, not as an argument, so it has to be set before
// InitListe is called.
void EcranSocietesEtFiltre(const QString& filtre) {
  Avant(kProspect, "1");
  if (Fenetres::EstChargee(NomsAgenda::FormListeActions::Nom)) Fenetres::AuPremierPlan(NomsAgenda::FormListeActions::Nom);
  QCoreApplication::processEvents();
  Fenetres::Decharger(NomsShell::FormVide::Nom);
  Principale::Filtre = filtre;
  Fenetres::Appeler(kProspect, NomsSocietes::FormProspect::InitListe);
}

// Entry 19 unfolds the FACTURE group; the other entry routed here, 18, unfolds BON and PRO.
// Pending events are handled first, so the screen has had its turn before it is asked to unfold.
void GroupesFinance(int index) {
  if (!Fenetres::AuPremierPlan(kFinance)) return;
  QCoreApplication::processEvents();
  const QStringList groupes = index == 19 ? QStringList{QStringLiteral("FACTURE")}
                                          : QStringList{QStringLiteral("BON"), QStringLiteral("PRO")};
  Fenetres::Appeler(kFinance, NomsVentes::FormFinance::DeplierGroupes, groupes);
}

// Uses AuPremierPlan rather than Avant, so this function does not set EcranEnCours itself: the
// tests below read it to choose where the company comes from.
void CreerDocument(const QString& type) {
  if (!Fenetres::AuPremierPlan(kDetailFinance)) return;
  // The company of the screen in front, when it shows one (the editor takes
  // it only when its number is a company's).
  QString numero;
  QString raisonSociale;
  // Screen "6" is asked for the company it shows, and a key missing from its answer gives an empty
  // string. Screen "1" uses the current company of Contexte. From another screen both texts stay
  // empty and the document is prepared without a company.
  if (Principale::EcranEnCours == u"6") {
    const QVariantMap societe = Fenetres::Demander(kFinance, NomsVentes::FormFinance::SocieteMontree).toMap();
    numero = societe.value(QString::fromLatin1(NomsVentes::FormFinance::NumSoc)).toString();
    raisonSociale = societe.value(QString::fromLatin1(NomsVentes::FormFinance::RaisonSociale)).toString();
  } else if (Principale::EcranEnCours == u"1") {
    numero = Contexte::Societe().Texte(QStringLiteral("Num"));
    raisonSociale = Contexte::Societe().RaisonSociale();
  }
  Fenetres::Appeler(kDetailFinance, NomsVentes::FormDetailFinance::PreparerDocument, type, numero, raisonSociale);
}

}  // namespace

namespace EntreesPopMenu {

// The cases are the entry numbers of the panel, so renumbering one here means renumbering it where
// the panel calls it. Numbers such as 2 and 15 fall to the default and do nothing.
void Executer(int index) {
  const QString aujourdhui = Horloge::Aujourdhui().toString(QStringLiteral("dd/MM/yyyy"));
  switch (index) {
    case 0:
      // The import window opens only once the company screen has come forward.
      if (Avant(kProspect, "1")) Fenetres::AuPremierPlan(NomsImport::FormRepriseCSV::Nom);
      break;
    case 1:
      PreparerSaisieManuelle();
      break;
    case 3:
      Fenetres::AuPremierPlan(kAssistant);
      break;
    case 4:
      Avant(NomsAgenda::FormNewCal::Nom, "2");
      break;
    case 5:
      Fenetres::AuPremierPlan(NomsAgenda::FormAction::Nom);
      break;
    case 6:
      Campagne(NomsVentes::FormMailing::TypeAdr);
      break;
    case 7:
      Parametres(7);
      break;
    case 8:
      Campagne(NomsVentes::FormMailing::TypePhone);
      break;
    case 9:
      Campagne(NomsVentes::FormMailing::TypeMail);
      break;
    case 10:
      Parametres(10);
      break;
    case 11:
      Avant(NomsRapports::FormStats::Nom, "5");
      break;
    case 12:
      Fenetres::AuPremierPlan(NomsRapports::FormReporting::Nom);
      break;
    case 13:
      EcranSocietesEtFiltre(QStringLiteral(" where Num in (select NumSoc from Messages) "));
      break;
    // Equal creation and event dates pick entries dated at the moment they were written, the
    // opposite of ActionsDuJour, which wants the event strictly later than its creation.
    case 14:
      // The call notes of the last five days, the cut written as the
      // database stores dates.
      EcranSocietesEtFiltre(
          QStringLiteral(" where Num in (select NumSoc from Evenements where DateCreationEvt > '%1' and "
                         "DateCreationEvt = DateEvenement and Detail like '%appel telephonique%') ")
              .arg(Horloge::TexteBase(Horloge::Maintenant().addDays(-5))));
      break;
    case 16:
      ImprimerActions(0, aujourdhui, QString());
      break;
    case 17:
      ImprimerActions(2, aujourdhui, QString());
      break;
    case 18:
    case 19:
      GroupesFinance(index);
      break;
    case 20:
      Parametres(9);
      break;
    case 21:
      CreerDocument(QStringLiteral("Facture"));
      break;
    case 22:
      CreerDocument(QStringLiteral("Proposition commerciale"));
      break;
    case 23:
      Fenetres::AuPremierPlan(NomsModeles::FormNewModeles::Nom);
      break;
    case 24:
      Parametres(0);
      break;
    default:
      break;
  }
}

// Returns null when the assistant could not be brought forward, and then calls nothing on it;
// SaisirSociete relies on this to know whether to go on.
QWidget* PreparerSaisieManuelle() {
  QWidget* assistant = Fenetres::AuPremierPlan(kAssistant);
  if (!assistant) return nullptr;
  Fenetres::Appeler(kAssistant, NomsImport::FormAssistImportSoc::PreparerSaisieManuelle);
  return assistant;
}

// The manual entry is prepared first and the text handed over second, so the preparation cannot
// run over the pasted text.
void SaisirSociete(const QString& texte) {
  if (PreparerSaisieManuelle()) Fenetres::Appeler(kAssistant, NomsImport::FormAssistImportSoc::PrendreTexte, texte);
}

}  // namespace EntreesPopMenu
