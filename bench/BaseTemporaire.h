#pragma once
// A database of the current schema in a temporary folder, made the shared
// database of the run, with the settings the merges and documents read.

#include "core/Base.h"
#include "core/BaseDonnees.h"
#include "core/Principale.h"
#include "core/Schema.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <functional>
#include <sqlite3.h>

#include "ControleSQLite.h"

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
  // Makes it the shared database again, after another bench's; nothing when
  // it is already, so that a connection a screen still holds stays the only
  // one on the file.
  void Activer() const {
    if (Principale::Chemin == m_dossier.path()) return;
    FermerConnexion();
    Principale::Chemin = m_dossier.path();
  }

 private:
  QTemporaryDir m_dossier;
};

// Raw baseline of the merges: for each contact 1..contacts, one prepared
// query of the file whose columns are the values of the tokens, in order,
// then one replace per token of a copy of the template.
inline void FusionBrute(benchmark::State& etat, const QString& fichier, const char* sql, const QString& gabarit,
                        const QStringList& jetons, int contacts, bool echapper) {
  sqlite3* base = nullptr;
  sqlite3_open_v2(fichier.toUtf8().constData(), &base, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* requete = nullptr;
  sqlite3_prepare_v2(base, sql, -1, &requete, nullptr);
  for (auto _ : etat) {
    qsizetype total = 0;
    for (int i = 1; i <= contacts; ++i) {
      sqlite3_bind_int(requete, 1, i);
      QString texte = gabarit;
      if (sqlite3_step(requete) == SQLITE_ROW) {
        for (int c = 0; c < jetons.size(); ++c) {
          const QString valeur = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(requete, c)));
          texte.replace(jetons.at(c), echapper ? valeur.toHtmlEscaped() : valeur);
        }
      }
      sqlite3_reset(requete);
      total += texte.size();
    }
    benchmark::DoNotOptimize(total);
  }
  etat.SetItemsProcessed(etat.iterations() * contacts);
  sqlite3_finalize(requete);
  sqlite3_close(base);
}

// The companies, contacts and financial documents of the merge benches: n
// of each, contact i of company i, one quote for each.
inline void RemplirContacts(Base& base, int n) {
  for (int i = 1; i <= n; ++i) {
    (void)base.Executer(QStringLiteral("INSERT INTO Societes (Num, RaisonSociale, Adresse1, CP, Ville) VALUES (?, ?, ?, ?, ?)"),
                        {i, QStringLiteral("SOCIÉTÉ %1 & Cie").arg(i), QStringLiteral("%1 rue de l'Église").arg(i),
                         QStringLiteral("750%1").arg(i % 100, 2, 10, QChar(u'0')), QStringLiteral("Paris")});
    (void)base.Executer(
        QStringLiteral("INSERT INTO Contacts (Num, NumSoc, Nom, Prenom, Email, Titre, Telephone) VALUES (?, ?, ?, ?, ?, ?, ?)"),
        {i, i, QStringLiteral("Dupont%1").arg(i), QStringLiteral("Jean"), QStringLiteral("jean%1@exemple.fr").arg(i),
         QStringLiteral("M."), QStringLiteral("0102030405")});
    (void)base.Executer(QStringLiteral("INSERT INTO Finance (NumSoc, TypeDocument, DateCreation, TotalHT, TotalTTC, Quantite1, "
                                       "Montant1, TVA1, Devise) VALUES (?, 'Devis', '2026-12-01 00:00:00', 250, 300, 2.5, 100, "
                                       "20, 'EUR')"),
                        {i});
  }
}
