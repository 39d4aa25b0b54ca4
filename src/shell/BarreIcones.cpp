#include "shell/BarreIcones.h"

#include "agenda/NomsAgenda.h"
#include "companies/NomsSocietes.h"
#include "core/ContexteEcrans.h"
#include "core/Fenetres.h"
#include "core/Principale.h"
#include "settings/NomsParametres.h"
#include "shell/BandeauMenu.h"
#include "shell/ImageBande.h"
#include "shell/NomsShell.h"
#include "templates/NomsModeles.h"

#include <QCoreApplication>

namespace {

const QString kAgenda = NomsAgenda::FormListeActions::Nom;
const QString kBasDePage = NomsShell::FormBasDePage::Nom;
const QString kPanneau = NomsShell::FormPopMenu::Nom;

// Beyond this width the agenda panel stands beside the company screen and
// the calendar.
constexpr int kLargeurAgenda = 18000;
// The lower part of an icon begins this far below its top.
constexpr int kZoneBasse = 600;
// Above this height of the band the system menu closes.
constexpr int kHautMenuSysteme = 950;

void OuvrirPanneau(int page) {
  if (Fenetres::Charger(kPanneau)) Fenetres::Appeler(kPanneau, NomsShell::FormPopMenu::OuvrirPage, page);
  Fenetres::AuPremierPlan(kPanneau);
}

}  // namespace

BarreIcones::BarreIcones(BandeauMenu& bandeau, std::function<int()> largeurFenetre)
    : m_bandeau(bandeau), m_largeurFenetre(std::move(largeurFenetre)) {}

bool BarreIcones::EstLarge() const { return m_largeurFenetre() > kLargeurAgenda; }

void BarreIcones::IconeMenu_Click(int index) {
  if (index < 0 || index >= Icones::Nombre) return;
  Fenetres::Decharger(NomsShell::FormAccueil::Nom);
  Fenetres::Decharger(NomsShell::FormNewPop::Nom);
  // The right of the icon's screen, asked as the registry asks it wherever
  // the screen opens; the quick panel of a refused icon does not open either.
  if (!Fenetres::Admise(Icones::Fenetre(index))) return;
  if (m_zoneBasseIcone) {
    OuvrirPanneau(index);
    return;
  }
  if (index >= 1 && index <= 9) Principale::DefinirEcranEnCours(QString::number(index));
  ActionIcone(index);
  // The agenda panel stays in view beside the company screen or the calendar.
  if (EstLarge() && (index == 1 || index == 2) && Fenetres::FormChargee(kAgenda)) Fenetres::AuPremierPlan(kAgenda);
  QCoreApplication::processEvents();
  if (index >= 1) Fenetres::Decharger(NomsShell::FormVide::Nom);
}

void BarreIcones::AmenerEcranEtBasDePage(const QString& ecran) {
  Fenetres::AuPremierPlan(ecran);
  Fenetres::AuPremierPlan(kBasDePage);
}

void BarreIcones::ActionIcone(int index) {
  switch (index) {
    case Icones::Options:
      Fenetres::AuPremierPlan(Icones::Fenetre(index));
      break;
    case 1:
      if (QWidget* prospect = Fenetres::AuPremierPlan(Icones::Fenetre(index))) {
        Fenetres::Appeler(Icones::Fenetre(index), NomsSocietes::FormProspect::FocaliserRecherche);
        prospect->repaint();
      }
      Fenetres::AuPremierPlan(kBasDePage);
      break;
    case 2:
      if (EstLarge()) Fenetres::AuPremierPlan(kAgenda);
      Fenetres::AuPremierPlan(Icones::Fenetre(index));
      if (Fenetres::FormChargee(kAgenda)) Fenetres::AuPremierPlan(kAgenda);
      Fenetres::AuPremierPlan(kBasDePage);
      break;
    case 8:
      if (Fenetres::AuPremierPlan(Icones::Fenetre(index))) {
        Fenetres::Appeler(Icones::Fenetre(index), NomsModeles::FormNewModeles::DefinirSocieteCourante,
                          Contexte::Societe().Texte(QStringLiteral("Num")));
      }
      break;
    case Icones::Edition:
      OuvrirPanneau(Icones::Edition);
      break;
    default:
      AmenerEcranEtBasDePage(Icones::Fenetre(index));
      break;
  }
}

void BarreIcones::DonnerImage(int index, bool eclaire) {
  ImageBande* icone = m_bandeau.IconeMenu(index);
  // A hidden icon takes the picture and its width too; the next run of the
  // picture menu closes it again.
  if (!icone) return;
  icone->ChargerImage(Icones::FichierImage(index, eclaire));
  icone->repaint();
}

void BarreIcones::IconeMenu_MouseMove(int index, int, int, int, int y) {
  bool lu = false;
  const int precedent = Principale::PrecIndex.toInt(&lu);
  if (!lu || index != precedent) {
    DonnerImage(index, true);
    if (lu) DonnerImage(precedent, false);
    Principale::PrecIndex = QString::number(index);
    Fenetres::Decharger(kPanneau);
    QCoreApplication::processEvents();
  }
  m_zoneBasseIcone = y > kZoneBasse && index > 0;
}

void BarreIcones::ImageMenu_MouseMove(int, int, int, int y) {
  if (y < kHautMenuSysteme) Fenetres::Decharger(NomsShell::MenuSysteme::Nom);
}

void BarreIcones::ImageReseau_Click() {
  Fenetres::AuPremierPlan(NomsParametres::FormParametres::Nom);
  Fenetres::Appeler(NomsParametres::FormParametres::Nom, NomsParametres::FormParametres::AfficherParam, 8);
}
