#pragma once
// A database of the current schema in a temporary folder, made the shared
// database of the run, with the settings the merges and documents read.

#include "core/Base.h"
#include "core/BaseDonnees.h"
#include "core/Principale.h"
#include "core/Schema.h"

#include <QTemporaryDir>
#include <functional>

class BaseTemporaire {
 public:
  // remplir writes the rows, in one transaction.
  explicit BaseTemporaire(const std::function<void(Base&)>& remplir) {
    Principale::Chemin = m_dossier.path();
    Schema::CreerBaseVide(Fichier());
    auto base = Base::Ouvrir(Fichier(), ModeOuverture::LectureEcriture);
    Transaction t(*base);
    remplir(*base);
    if (!t.Valider()) qFatal("La base du banc d'essai n'a pas pu être remplie");
    Principale::FormatMontant = QStringLiteral("0.00");
    Principale::Perso.DefinirTexte(QStringLiteral("Utilisateur"), QStringLiteral("jdupont"));
  }
  QString Fichier() const { return m_dossier.path() + QStringLiteral("/Brennix.dat"); }
  // Makes it the shared database again, after another bench's.
  void Activer() const {
    FermerConnexion();
    Principale::Chemin = m_dossier.path();
  }

 private:
  QTemporaryDir m_dossier;
};
