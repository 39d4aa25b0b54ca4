#pragma once
// A real database in a temporary folder, the company screen offscreen, and
// small helpers to fill the database and read the tree back.

#include "EnvironnementTest.h"
#include "companies/FormProspect.h"
#include "core/Base.h"

#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <memory>

class QTreeWidgetItem;

class ListeTest : public EnvironnementTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A company; champs gives other columns of Societes (NomContact, CP...).
  qint64 Societe(const QString& nom, const QVariant& categorie, const QVariantMap& champs = {});
  // n companies named prefixe + number, in one category.
  void Societes(int n, const QString& prefixe, const QString& categorie);
  qint64 Contact(qint64 numSoc, const QString& nom, const QString& prenom = QString(),
                 const QVariantMap& champs = {});

  // Rebuilds the tree for the grouping.
  void Construire(const QString& regroupement = QStringLiteral("Categorie"));

  // The tree, one line a node, depth first, two blanks of indent a level:
  // the key, "|", the text.
  QStringList Noeuds() const;
  QTreeWidgetItem* Noeud(const QString& cle) const;
  qint64 Couleur(const QString& cle) const;
  QString Compteur() const;
  QString Cache(const QString& nom) const;

  std::shared_ptr<Base> base;
  std::unique_ptr<FormProspect> ecran;
};
