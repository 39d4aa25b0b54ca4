#pragma once
// What the screens show that other code needs, as plain state: the company
// on display, the action being edited, the financial document on display and
// the campaign shown. Each screen keeps its part current (through
// MiroirBoites, which copies its boxes here as they change); logic reads
// these objects and never another screen's widgets. A screen that is not
// loaded leaves its part empty (Charge() false, every text "").

#include <QHash>
#include <QList>
#include <QString>

#include "core/EtatParametres.h"

// One box of a screen as the model holds it: the box's name and its text.
struct ChampAffiche {
  QString nom;
  QString texte;
};

// The boxes one screen shows, by name, in the order the screen lists them.
class EtatAffiche {
 public:
  bool Charge() const { return m_charge; }
  void DefinirCharge(bool charge) { m_charge = charge; }
  // The text of a box or a caption; "" for one the screen has not shown.
  QString Texte(const QString& nom) const;
  bool Contient(const QString& nom) const { return m_index.contains(nom) || m_libelles.contains(nom); }
  void Definir(const QString& nom, const QString& texte);
  // A caption the screen shows (a summary line, a counter): read by name,
  // never one of the boxes.
  void DefinirLibelle(const QString& nom, const QString& texte) { m_libelles.insert(nom, texte); }
  // The boxes, in order.
  const QList<ChampAffiche>& Champs() const { return m_champs; }
  // Unloaded: no box, nothing shown.
  void Vider();

  // The screen whose boxes these are, so that a screen that goes away after
  // another instance took its place leaves the new one's state alone.
  const void* Proprietaire() const { return m_proprietaire; }
  void DefinirProprietaire(const void* proprietaire) { m_proprietaire = proprietaire; }

 private:
  bool m_charge = false;
  QList<ChampAffiche> m_champs;
  QHash<QString, qsizetype> m_index;
  QHash<QString, QString> m_libelles;
  const void* m_proprietaire = nullptr;
};

// The company shown on the company screen's card.
struct SocieteAffichee : EtatAffiche {
  // 0 when no company is shown.
  qint64 Num() const { return Texte(QStringLiteral("Num")).trimmed().toLongLong(); }
  QString RaisonSociale() const { return Texte(QStringLiteral("RaisonSociale")); }
  QString Categorie() const { return Texte(QStringLiteral("Categorie")); }
  // The contact the card shows (its last clicked contact card, or the main
  // contact picked in the list); 0 or -1 for none.
  qint64 NumContact() const { return Texte(QStringLiteral("NumContact")).trimmed().toLongLong(); }
  QString NomContact() const { return Texte(QStringLiteral("NomContact")); }
  QString Email() const { return Texte(QStringLiteral("Email")); }
  QString Pays() const { return Texte(QStringLiteral("Pays")); }
  // True when the card shows the company numSoc (> 0).
  bool Montre(qint64 numSoc) const { return Charge() && numSoc > 0 && Num() == numSoc; }
};

// The action open in the action editor.
struct ActionEditee : EtatAffiche {
  QString JourJ() const { return Texte(QStringLiteral("JourJ")); }
  QString Heure() const { return Texte(QStringLiteral("Heure")); }
  QString Utilisateur() const { return Texte(QStringLiteral("Utilisateur")); }
  QString TexteAction() const { return Texte(QStringLiteral("TexteAction")); }
  QString TypedAction() const { return Texte(QStringLiteral("TypedAction")); }
  QString NumSoc() const { return Texte(QStringLiteral("NumSoc")); }
};

// The financial document open in the financial editor.
struct DocumentFinanceAffiche : EtatAffiche {
  qint64 Num() const { return Texte(QStringLiteral("Num")).trimmed().toLongLong(); }
  qint64 NumSoc() const { return Texte(QStringLiteral("NumSoc")).trimmed().toLongLong(); }
  QString TypeDocument() const { return Texte(QStringLiteral("TypeDocument")); }
  QString Devise() const { return Texte(QStringLiteral("Devise")); }
  QString Remise() const { return Texte(QStringLiteral("Remise")); }
  QString Pourcentage() const { return Texte(QStringLiteral("Pourcentage")); }
};

// The campaign shown on the campaign screen.
struct CampagneAffichee : EtatAffiche {
  qint64 Num() const { return Texte(QStringLiteral("Num")).trimmed().toLongLong(); }
};

// The template open in the template editor.
struct ModeleEdite : EtatAffiche {
  // The name in the editor's "Modele" box.
  QString Modele() const { return Texte(QStringLiteral("Modele")); }
};

// What the automatic processes keep between triggers (what one trigger acts
// on is handed to DeclencherProcessus by its caller).
struct ContexteProcessus {
  // The last contact a screen created.
  qint64 contactCourant = 0;
};

struct ContexteEcrans {
  SocieteAffichee societe;
  ActionEditee action;
  DocumentFinanceAffiche finance;
  CampagneAffichee campagne;
  ModeleEdite modele;
  ContexteProcessus processus;
  EtatParametres parametres;

  // The one model of the process.
  static ContexteEcrans& Instance();
  // Back to nothing shown for every part no live screen keeps, an empty
  // process context and the settings not loaded (tests).
  static void Reinitialiser();
};

// Shorthands for the parts of the model.
namespace Contexte {
inline SocieteAffichee& Societe() { return ContexteEcrans::Instance().societe; }
inline ActionEditee& Action() { return ContexteEcrans::Instance().action; }
inline DocumentFinanceAffiche& Finance() { return ContexteEcrans::Instance().finance; }
inline CampagneAffichee& Campagne() { return ContexteEcrans::Instance().campagne; }
inline ModeleEdite& Modele() { return ContexteEcrans::Instance().modele; }
inline ContexteProcessus& Processus() { return ContexteEcrans::Instance().processus; }
inline EtatParametres& Parametres() { return ContexteEcrans::Instance().parametres; }
}  // namespace Contexte
