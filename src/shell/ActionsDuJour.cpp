// Page 12 of the quick panel: the current user's planned actions of one day,
// two lines each, and the menu that shows, completes or deletes one.

#include "shell/FormPopMenu.h"

#include "agenda/NomsAgenda.h"
#include "companies/NomsSocietes.h"
#include "core/Arbres.h"
#include "core/Base.h"
#include "core/BaseDonnees.h"
#include "core/Fenetres.h"
#include "core/Principale.h"
#include "events/AnalyseDesContenus.h"
#include "events/ModEvenements.h"
#include "shell/DonneesPanneau.h"

#include <QLabel>
#include <QTreeWidget>

namespace {

const QString kDejaFait = QStringLiteral("Tâche exécutée");
const QString kDixBlancs(10, u' ');
constexpr int kImageTelephone = 12;
constexpr int kImageMail = 8;

// "HH:MM" of a date as the database stores it, "00:00" without a time.
QString Heure(const QString& date) { return date.size() >= 16 ? date.mid(11, 5) : QStringLiteral("00:00"); }

}  // namespace

void FormPopMenu::ChargerActionsJour(QTreeWidget* arbre) {
  if (!arbre) return;
  arbre->hide();
  arbre->clear();
  const QDate jour = QDate::fromString(m_dateJour->text(), QStringLiteral("dd/MM/yyyy"));
  const std::shared_ptr<Base> base = jour.isValid() ? OuvrirBase() : nullptr;
  if (base) {
    for (const DonneesPanneau::ActionDuJour& action : DonneesPanneau::ActionsDuJour(*base, jour, Principale::Utilisateur())) {
      const QString& num = action.num;
      const QString& detail = action.detail;
      // An action without a company shows its time and an empty name.
      const QString& societe = action.societe;
      QString texte = Heure(action.dateEvenement) + u' ' + societe;
      if (texte.left(5) == u"00:00") texte = kDixBlancs + societe;
      auto* premiere = new QTreeWidgetItem(arbre, {texte});
      Arbres::DefinirCle(*premiere, QStringLiteral("s") + num);
      Arbres::DefinirGras(*premiere, !detail.contains(kDejaFait));
      const QString type = TypeEvenement(detail);
      auto* seconde = new QTreeWidgetItem(arbre, {kDixBlancs + type});
      Arbres::DefinirCle(*seconde, QStringLiteral("t") + num);
      if (type.contains(QStringLiteral("phoni"))) Arbres::DefinirImage(*arbre, *seconde, kImageTelephone);
      if (type.contains(QStringLiteral("mail"))) Arbres::DefinirImage(*arbre, *seconde, kImageMail);
      Arbres::DefinirCouleurTexte(*seconde, 0x606060);
    }
  }
  arbre->show();
  m_compteurInactivite = 0;
}

void FormPopMenu::MenuEvtAff_Click() {
  Fenetres::AuPremierPlan(NomsAgenda::FormAction::Nom);
  Fenetres::Appeler(NomsAgenda::FormAction::Nom, NomsAgenda::FormAction::AfficherItem, m_numEvtSel, true);
}

void FormPopMenu::MenuEvtSoc_Click() {
  const std::shared_ptr<Base> base = OuvrirBase();
  const QVariant societe =
      base ? DonneesPanneau::SocieteDeLEvenement(*base, m_numEvtSel) : QVariant();
  // An action deleted meanwhile has no company to show.
  if (societe.isValid() && !societe.isNull()) {
    Fenetres::AuPremierPlan(NomsSocietes::FormProspect::Nom);
    Fenetres::Appeler(NomsSocietes::FormProspect::Nom, NomsSocietes::FormProspect::AfficherItem, societe.toInt());
  }
  Decharger();
}

void FormPopMenu::MenuEvtFait_Click() {
  MarquerRealise(m_numEvtSel, -1, QString(), QString());
  ChargerActionsJour(m_listeActions);
}

void FormPopMenu::MenuEvtSuppr_Click() {
  SupprimerEvenement(m_numEvtSel, -1, QString(), QString());
  ChargerActionsJour(m_listeActions);
}
