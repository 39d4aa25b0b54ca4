#include "companies/ContactSocietes.h"

#include "companies/CommandesListe.h"
#include "companies/FormProspect.h"
#include "core/BoitesEcrans.h"
#include "core/Fenetres.h"
#include "core/MessageBox.h"
#include "core/Principale.h"

#include <QApplication>
#include <QLineEdit>

namespace ContactSocietes {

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
  if (portee.numeros.isEmpty()) return true;
  Principale::Filtre = ContactSocietes::ConditionSelection(portee.numeros);
  Fenetres::AuPremierPlan(QStringLiteral("FormMailing"));
  Fenetres::Appeler(QStringLiteral("FormMailing"), miseEnPlace);
  Principale::DefinirEcranEnCours(QStringLiteral("3"));
  return true;
}

// The detail text of the first contact card.
QString PremiereCarteContact(const FormProspect& ecran) {
  for (const char* nom : {"DetailVCard0", "DetailVCard_0", "DetailVCard"}) {
    const QString nomControle = QString::fromLatin1(nom);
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
      QWidget* parametres = Fenetres::AuPremierPlan(QStringLiteral("FormParametres"));
      Fenetres::Appeler(QStringLiteral("FormParametres"), "AfficherParam", 1);
      if (parametres)
        if (auto* boite = parametres->findChild<QWidget*>(QStringLiteral("MonEmail"))) boite->setFocus();
    }
    return;
  }
  if (Campagne(ecran, "TypeMail")) return;
  QWidget* composeur = Fenetres::AuPremierPlan(QStringLiteral("FormEnvoiMail"));
  if (!composeur) return;
  const QString nomContact = BoitesEcrans::Lire(&ecran, QStringLiteral("NomContact"));
  BoitesEcrans::Ecrire(composeur, QStringLiteral("Destinataire"),
                       nomContact + u'<' + BoitesEcrans::Lire(&ecran, QStringLiteral("Email")) + u'>');
  if (auto* sujet = composeur->findChild<QWidget*>(QStringLiteral("Sujet"))) sujet->setFocus();
  BoitesEcrans::Ecrire(composeur, QStringLiteral("Nom"), nomContact);
  BoitesEcrans::Ecrire(composeur, QStringLiteral("NumSoc"), ecran.Num());
  QApplication::processEvents();
  Fenetres::Appeler(QStringLiteral("FormEnvoiMail"), "AfficherRepondre");
}

void MenuProspectTel_Click(FormProspect& ecran) {
  if (Campagne(ecran, "TypePhone")) return;
  QWidget* appel = Fenetres::AuPremierPlan(QStringLiteral("FormAppelTel"));
  if (!appel) return;
  BoitesEcrans::Ecrire(appel, QStringLiteral("Text1"), PremiereCarteContact(ecran));
  BoitesEcrans::Ecrire(appel, QStringLiteral("Nom"), BoitesEcrans::Lire(&ecran, QStringLiteral("RaisonSociale")));
}

void MenuContactCourrier_Click(FormProspect& ecran) {
  BoitesEcrans::Ecrire(&ecran, QStringLiteral("NumContact"), QString());
  if (Campagne(ecran, "TypeAdr")) return;
  QWidget* generateur = Fenetres::Charger(QStringLiteral("FormGenerDoc"));
  if (!generateur) return;
  generateur->setProperty("NumSoc", ecran.Num().toLongLong());
  generateur->setProperty("NumContact", BoitesEcrans::Lire(&ecran, QStringLiteral("NumContact")).toLongLong());
  generateur->setProperty("NomContact", BoitesEcrans::Lire(&ecran, QStringLiteral("NomContact")));
  Fenetres::AuPremierPlan(QStringLiteral("FormGenerDoc"));
}

}  // namespace CommandesListe
