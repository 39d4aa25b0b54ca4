/*
 * Carries out the mail, telephone and letter commands of the company list. Each command asks
 * Campagne before turning to a single company, and stops there when Campagne has dealt with it.
 * The selection reaches the campaign screen through the shared Principale::Filtre, whereas the
 * single-company screens get their values as call arguments, read from the controls of ecran.
 * Screens are reached by name through Fenetres, and a refused opening ends the command.
 */
#include "companies/ContactSocietes.h"

#include "mail/NomsMail.h"
#include "companies/CommandesListe.h"
#include "companies/FormProspect.h"
#include "companies/NomsSocietes.h"
#include "core/BoitesEcrans.h"
#include "core/Fenetres.h"
#include "core/MessageBox.h"
#include "core/Principale.h"
#include "sales/NomsVentes.h"
#include "settings/NomsParametres.h"
#include "templates/NomsModeles.h"

#include <QApplication>
#include <QLineEdit>
#include <utility>

namespace ContactSocietes {

// Numbers 12 and 57 give " societes.num in (12,57)". An empty list would give "in ()", so Campagne
// returns before calling this when nothing is selected.
QString ConditionSelection(const QList<qint64>& numeros) {
  QStringList textes;
  for (const qint64 num : numeros) textes << QString::number(num);
  return QStringLiteral(" societes.num in (") + textes.join(u',') + u')';
}

}  // namespace ContactSocietes

namespace CommandesListe {

namespace {

// A campaign of that kind over the selection; false without a selection.
bool Campagne(const FormProspect& ecran, const char* miseEnPlace) {
  const Portee portee = PorteeCommande(ecran);
  if (!portee.multiple) return false;
  // True means the command is dealt with: a multiple scope holding no number does nothing, rather
  // than falling back to the company on the card.
  if (portee.numeros.isEmpty()) return true;
  // The campaign screen reads the selection from the filter as it opens; a
  // refused opening (its right) gives the company tree its filter back.
  const QString filtre = std::exchange(Principale::Filtre, ContactSocietes::ConditionSelection(portee.numeros));
  if (!Fenetres::AuPremierPlan(NomsVentes::FormMailing::Nom)) {
    Principale::Filtre = filtre;
    return true;
  }
  // Reached only once the screen has opened. The filter then keeps the selection, as only the
  // refusal branch above puts the old one back.
  Fenetres::Appeler(NomsVentes::FormMailing::Nom, miseEnPlace);
  Principale::DefinirEcranEnCours(QStringLiteral("3"));
  return true;
}

// The detail text of the first contact card.
QString PremiereCarteContact(const FormProspect& ecran) {
  for (const char* nom : {"DetailVCard0", "DetailVCard_0", "DetailVCard"}) {
    const QString nomControle = QString::fromLatin1(nom);
    // The first control that exists wins, even if its text is empty; the later names are tried
    // only when it is absent.
    if (ecran.findChild<QObject*>(nomControle)) return BoitesEcrans::Lire(&ecran, nomControle);
  }
  return QString();
}

}  // namespace

void MenuProspectMail_Click(FormProspect& ecran) {
  if (Principale::Texte(QStringLiteral("MonEmail")).isEmpty()) {
    if (AfficherMessage(QStringLiteral("Vous n'avez pas renseigné votre e-mail pour pouvoir émettre et recevoir des "
                                       "messages. Souhaitez-vos le faire maintenant ?"),
                        1) == Reponse::Ok) {
      Fenetres::AuPremierPlan(NomsParametres::FormParametres::Nom);
      Fenetres::Appeler(NomsParametres::FormParametres::Nom, NomsParametres::FormParametres::AfficherParam, 1);
      Fenetres::Appeler(NomsParametres::FormParametres::Nom, NomsParametres::FormParametres::DonnerFocus,
                        QString::fromLatin1(NomsParametres::FormParametres::MonEmail));
    }
    // The command ends whatever the answer, so the user has to start it again once the address is
    // filled in.
    return;
  }
  if (Campagne(ecran, NomsVentes::FormMailing::TypeMail)) return;
  if (!Fenetres::AuPremierPlan(NomsMail::FormEnvoiMail::Nom)) return;
  const QString nomContact = BoitesEcrans::Lire(&ecran, NomsSocietes::FormProspect::NomContact);
  Fenetres::Appeler(NomsMail::FormEnvoiMail::Nom, NomsMail::FormEnvoiMail::AdresserContact, ecran.Num(), nomContact,
                    QString(nomContact + u'<' + BoitesEcrans::Lire(&ecran, NomsSocietes::FormProspect::Email) + u'>'));
  // Pending events are handled between addressing the message and the AfficherRepondre call.
  QApplication::processEvents();
  Fenetres::Appeler(NomsMail::FormEnvoiMail::Nom, NomsMail::FormEnvoiMail::AfficherRepondre);
}

void MenuProspectTel_Click(FormProspect& ecran) {
  if (Campagne(ecran, NomsVentes::FormMailing::TypePhone)) return;
  if (!Fenetres::AuPremierPlan(NomsMail::FormAppelTel::Nom)) return;
  Fenetres::Appeler(NomsMail::FormAppelTel::Nom, NomsMail::FormAppelTel::PreparerAppel,
                    BoitesEcrans::Lire(&ecran, NomsSocietes::FormProspect::RaisonSociale), PremiereCarteContact(ecran));
}

void MenuContactCourrier_Click(FormProspect& ecran) {
  BoitesEcrans::Ecrire(&ecran, NomsSocietes::FormProspect::NumContact, QString());
  if (Campagne(ecran, NomsVentes::FormMailing::TypeAdr)) return;
  namespace G = NomsModeles::FormGenerDoc;
  // The generator is only loaded here and comes to the front after PreparerGeneration has received
  // its values, unlike the mail and call screens, which are opened first and filled afterwards.
  if (!Fenetres::Charger(G::Nom)) return;
  Fenetres::Appeler(G::Nom, G::PreparerGeneration,
                    QVariantMap{{G::NumSoc, ecran.Num().toLongLong()},
                                {G::NumContact, BoitesEcrans::Lire(&ecran, NomsSocietes::FormProspect::NumContact).toLongLong()},
                                {G::NomContact, BoitesEcrans::Lire(&ecran, NomsSocietes::FormProspect::NomContact)}});
  Fenetres::AuPremierPlan(NomsModeles::FormGenerDoc::Nom);
}

}  // namespace CommandesListe
