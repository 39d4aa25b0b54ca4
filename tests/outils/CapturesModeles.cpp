// Shows the template editor on a word-processor template with a merge field,
// among templates with messy names, for a person to look at under a
// display: outil_captures_modeles <seconds>.

#include "core/Base.h"
#include "core/BaseDonnees.h"
#include "core/Fenetres.h"
#include "core/Principale.h"
#include "core/Schema.h"
#include "platform/traitementtexte/DocumentTx.h"
#include "platform/traitementtexte/EditeurTx.h"
#include "templates/DocumentModeleTx.h"
#include "templates/FenetresModeles.h"
#include "templates/ModelesManager.h"
#include "templates/NomsModeles.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>

namespace {

QString LettreAvecChamp() {
  DocumentTx tx;
  EditeurTx editeur;
  editeur.Attacher(&tx);
  DocumentModeleTx modele(tx, editeur);
  tx.SetText(QStringLiteral("Madame, Monsieur ,\n\nSuite à notre entretien de l'été dernier, voici le devis « Étude "
                            "& conseil ».\n\nBien cordialement,\n"));
  tx.SetSelStart(18);
  modele.TxInsererVariable(QStringLiteral("Nom"));
  return modele.TxGetTx().value_or(QString());
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  QApplication application(argc, argv);
  QTemporaryDir dossier;
  Principale::Chemin = dossier.path();
  Schema::CreerBaseVide(dossier.path() + QStringLiteral("/Brennix.dat"));
  Principale::Perso.DefinirTexte(QStringLiteral("Utilisateur"), QStringLiteral("jdupont"));
  const QString lettre = QStringLiteral("Lettre d'accueil « été »");
  bool ecrit = SaveModele(lettre, 4, QString(), LettreAvecChamp());
  ecrit = SaveModele(QStringLiteral("Relance n°2 \"urgent\""), 0, QStringLiteral("Votre devis d'été"),
                     QStringLiteral("<p>Bonjour</p>")) && ecrit;
  ecrit = SaveModele(QStringLiteral("École & <formation>"), 3, QString(), QString()) && ecrit;
  ecrit = SaveModele(QStringLiteral("Rappel"), 6, QString(), QStringLiteral("Votre rendez-vous est demain")) && ecrit;
  if (!ecrit) return 1;
  EnregistrerFenetresModeles();
  QWidget* modeles = Fenetres::AuPremierPlan(NomsModeles::FormNewModeles::Nom);
  modeles->move(0, 0);
  modeles->resize(1500, 900);
  QTimer::singleShot(1500, [modeles, lettre] {
    auto* arbre = modeles->findChild<QTreeWidget*>(QStringLiteral("ListeModeles"));
    for (QTreeWidgetItemIterator it(arbre); *it; ++it)
      if ((*it)->text(0) == lettre) Q_EMIT arbre->itemClicked(*it, 0);
  });
  QTimer::singleShot(argc > 1 ? QString::fromLatin1(argv[1]).toInt() * 1000 : 8000, &application, &QApplication::quit);
  return application.exec();
}
