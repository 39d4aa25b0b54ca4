#include "mail/FormMessagerie.h"

#include "core/Arbres.h"

#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

QTreeWidgetItem* Dossier(QTreeWidget* arbre, QTreeWidgetItem* parent, const QString& libelle) {
  auto* noeud = parent ? new QTreeWidgetItem(parent, {libelle}) : new QTreeWidgetItem(arbre, {libelle});
  Arbres::DefinirCle(*noeud, libelle);
  return noeud;
}

}  // namespace

FormMessagerie::FormMessagerie(QWidget* parent) : QWidget(parent) {
  setWindowTitle(QStringLiteral("Messagerie"));
  // The folder tree, its folders keyed by their captions.
  auto* arbre = new QTreeWidget(this);
  arbre->setObjectName(QStringLiteral("TreeView1"));
  arbre->setHeaderHidden(true);
  Dossier(arbre, Dossier(arbre, nullptr, QStringLiteral("Dossiers de messagerie")), QStringLiteral("Messages reçus"));
  Dossier(arbre, Dossier(arbre, nullptr, QStringLiteral("Dossiers de téléphonie")), QStringLiteral("Appels reçus"));
  auto* disposition = new QVBoxLayout(this);
  disposition->addWidget(arbre);
}

void FormMessagerie::ChargerListe(int) {}
