#include "companies/ContactSocietes.h"

#include "companies/CommandesListe.h"
#include "companies/FormProspect.h"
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
    if (ecran.findChild<QObject*>(nomControle)) return TexteControle(ecran, nomControle);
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
  const QString nomContact = TexteControle(ecran, QStringLiteral("NomContact"));
  EcrireControle(*composeur, QStringLiteral("Destinataire"),
                 nomContact + u'<' + TexteControle(ecran, QStringLiteral("Email")) + u'>');
  if (auto* sujet = composeur->findChild<QWidget*>(QStringLiteral("Sujet"))) sujet->setFocus();
  EcrireControle(*composeur, QStringLiteral("Nom"), nomContact);
  EcrireControle(*composeur, QStringLiteral("NumSoc"), ecran.Num());
  QApplication::processEvents();
  Fenetres::Appeler(QStringLiteral("FormEnvoiMail"), "AfficherRepondre");
}

void MenuProspectTel_Click(FormProspect& ecran) {
  if (Campagne(ecran, "TypePhone")) return;
  QWidget* appel = Fenetres::AuPremierPlan(QStringLiteral("FormAppelTel"));
  if (!appel) return;
  EcrireControle(*appel, QStringLiteral("Text1"), PremiereCarteContact(ecran));
  EcrireControle(*appel, QStringLiteral("Nom"), TexteControle(ecran, QStringLiteral("RaisonSociale")));
}

void MenuContactCourrier_Click(FormProspect& ecran) {
  EcrireControle(ecran, QStringLiteral("NumContact"), QString());
  if (Campagne(ecran, "TypeAdr")) return;
  QWidget* generateur = Fenetres::Charger(QStringLiteral("FormGenerDoc"));
  if (!generateur) return;
  generateur->setProperty("NumSoc", ecran.Num().toLongLong());
  generateur->setProperty("NumContact", TexteControle(ecran, QStringLiteral("NumContact")).toLongLong());
  generateur->setProperty("NomContact", TexteControle(ecran, QStringLiteral("NomContact")));
  Fenetres::AuPremierPlan(QStringLiteral("FormGenerDoc"));
}

}  // namespace CommandesListe
