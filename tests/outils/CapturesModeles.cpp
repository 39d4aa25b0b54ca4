// Shows the template editor on a word-processor template with a merge field,
// among templates with messy names, for a person to look at under a
// display: outil_captures_modeles <seconds>. With "html" after the seconds
// it shows an old HTML document with hash-sign fields and the variable list
// searched for "NoM"; with "conversion" it then converts that document; with
// "tableau" it drops the Tableau menu down, the caret outside the letter's
// table; with "zoom" it shows the letter at 200 %; with "entetes" it
// writes a header and a footer and comes back to the text.

#include "core/Base.h"
#include "core/BaseDonnees.h"
#include "core/Fenetres.h"
#include "core/Principale.h"
#include "core/Schema.h"
#include "platform/traitementtexte/DocumentTx.h"
#include "platform/traitementtexte/EditeurTx.h"
#include "platform/traitementtexte/RtfTx.h"
#include "templates/DocumentModeleTx.h"
#include "templates/FenetresModeles.h"
#include "templates/ModelesManager.h"
#include "templates/NomsModeles.h"

#include <QAction>
#include <QApplication>
#include <QTextTable>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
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
  // The paragraph of the devis boxed in dark red, the greeting ruled twice in blue.
  for (QTextBlock bloc = tx.Document()->begin(); bloc.isValid(); bloc = bloc.next()) {
    const bool devis = bloc.text().startsWith(QStringLiteral("Suite")), salut = bloc.text().startsWith(QStringLiteral("Bien"));
    if (!devis && !salut) continue;
    QTextBlockFormat format = bloc.blockFormat();
    for (int cote = 0; cote < 4; ++cote)
      if (devis || cote == 2)
        format.setProperty(RtfTx::ProprieteBordureParagraphe + cote, devis ? QStringLiteral("1 30 #a00000") : QStringLiteral("2 15 #1f4e9a"));
    QTextCursor(bloc).setBlockFormat(format);
  }
  tx.SetSelStart(18);
  modele.TxInsererVariable(QStringLiteral("Nom"));
  tx.SetSelStart(-1);
  tx.TableInsert(2, 3);
  for (const QString& cellule : {QStringLiteral("Désignation"), QStringLiteral("Qté"), QStringLiteral("Prix € HT")}) {
    tx.SetSelText(cellule);
    QTextCursor suivante = tx.Curseur();
    suivante.movePosition(QTextCursor::NextCell);
    tx.DefinirCurseur(suivante);
  }
  // A table held in a cell, with its own dotted grid.
  QTextCursor cellule = tx.Curseur();
  cellule.insertText(QStringLiteral("Options :"));
  cellule.insertBlock();
  QTextTable* options = cellule.insertTable(2, 2, QTextTableFormat());
  options->cellAt(0, 0).firstCursorPosition().insertText(QStringLiteral("l'été"));
  options->cellAt(1, 1).firstCursorPosition().insertText(QStringLiteral("« Œuvre » 100 %"));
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
  const QString ancien = QStringLiteral("Courrier d'accueil (ancien éditeur)");
  ecrit = SaveModele(ancien, 1, QString(),
                     QStringLiteral("<html><head><title></title></head><body><p>Bonjour #Prenom# #nom#,</p>"
                                    "<p>Votre situation : #SITUATION# — fiabilité : #Fiabilitéd'intégration#.</p>"
                                    "<p>#-SautDePage-#</p><p>Bien à vous, #monnom#</p></body></html>")) &&
          ecrit;
  const QString mode = argc > 2 ? QString::fromLatin1(argv[2]) : QString();
  if (!ecrit) return 1;
  EnregistrerFenetresModeles();
  QWidget* modeles = Fenetres::AuPremierPlan(NomsModeles::FormNewModeles::Nom);
  modeles->move(0, 0);
  modeles->resize(1500, 900);
  QTimer::singleShot(1500, [modeles, lettre, ancien, mode] {
    auto* arbre = modeles->findChild<QTreeWidget*>(QStringLiteral("ListeModeles"));
    const QString choisi =
        mode.isEmpty() || mode == u"tableau" || mode == u"zoom" || mode == u"entetes" ? lettre : ancien;
    for (QTreeWidgetItemIterator it(arbre); *it; ++it)
      if ((*it)->text(0) == choisi) Q_EMIT arbre->itemClicked(*it, 0);
    if (mode == u"zoom") {
      QTimer::singleShot(1000, modeles, [modeles] {
        if (auto* zoom = modeles->findChild<QAction*>(QStringLiteral("mZ200"))) zoom->trigger();
      });
      return;
    }
    if (mode == u"entetes") {
      // Into the header, a line typed, then back to the text.
      QTimer::singleShot(1000, modeles, [modeles] {
        if (auto* entete = modeles->findChild<QAction*>(QStringLiteral("mSHeaders"))) entete->trigger();
        if (auto* tx = modeles->findChild<EditeurTx*>(QStringLiteral("MyTX")))
          tx->insertPlainText(QStringLiteral("Société « L'Œuvre d'été » — 12, rue de l'Église"));
        if (auto* pied = modeles->findChild<QAction*>(QStringLiteral("mSPieds"))) pied->trigger();
        if (auto* tx = modeles->findChild<EditeurTx*>(QStringLiteral("MyTX")))
          tx->insertPlainText(QStringLiteral("Page 1 — SIRET : (vide)"));
        if (auto* corps = modeles->findChild<QAction*>(QStringLiteral("mSCorps"))) corps->trigger();
      });
      return;
    }
    if (mode == u"tableau") {
      QTimer::singleShot(1000, modeles, [modeles] {
        QMetaObject::invokeMethod(modeles, "ShowMenu", Q_ARG(QString, QStringLiteral("Tableau")));
      });
      return;
    }
    if (!mode.isEmpty()) modeles->findChild<QLineEdit*>(QStringLiteral("RechercheVar"))->setText(QStringLiteral("NoM"));
  });
  if (mode == u"conversion")
    QTimer::singleShot(3500, [modeles] {
      auto* conversion = modeles->findChild<QLabel*>(QStringLiteral("lblUpgradeModel"));
      QMouseEvent clic(QEvent::MouseButtonRelease, QPointF(2, 2), conversion->mapToGlobal(QPointF(2, 2)), Qt::LeftButton,
                       Qt::NoButton, Qt::NoModifier);
      QApplication::sendEvent(conversion, &clic);
    });
  QTimer::singleShot(argc > 1 ? QString::fromLatin1(argv[1]).toInt() * 1000 : 8000, &application, &QApplication::quit);
  return application.exec();
}
