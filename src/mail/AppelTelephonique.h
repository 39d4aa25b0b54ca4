#pragma once
// One outgoing call of the call dialog: the contact's numbers by column, the
// dialling, the running seconds, the summary, and the call's event in the
// company's journal (written two seconds into the call, completed on Ok).
// Plain state: the dialog only shows it and forwards its clicks and ticks.

#include <QDateTime>
#include <QString>
#include <array>
#include <functional>
#include <optional>

class AppelTelephonique {
 public:
  enum Colonne { LigneFixe = 0, Mobile = 1, Standard = 2 };
  using Numeroteur = std::function<bool(const QString& numero)>;
  // Formats a number for display (FormaterNumero in mode 0).
  using Formateur = std::function<QString(const QString& numero)>;

  explicit AppelTelephonique(Formateur formater) : m_formater(std::move(formater)) {}

  void DefinirContact(const QString& nom) { m_contact = nom; }
  const QString& Contact() const { return m_contact; }

  // The lines of the contact's text that hold a number, each to its column
  // (a later one of the same kind replaces an earlier one); the company's
  // telephone to the switchboard column. Boxes filled before are kept.
  // False when no column holds a number.
  bool RemplirNumeros(const QString& lignes, const QString& telephoneSociete);
  const QString& Numero(int colonne) const { return m_numeros.at(colonne); }

  // Dials the column's number; on success the summary starts afresh and the
  // seconds count on.
  bool Composer(int colonne, const Numeroteur& numeroter, const QDateTime& maintenant);

  // Outcome buttons 2 to 8: the phrase goes under the summary and the count stops.
  void Issue(int index);
  static QString Phrase(int index, const QString& contact);

  void BasculerPause() { m_enCours = !m_enCours; }
  bool EnCours() const { return m_enCours; }
  // The seconds shown; empty before the first tick.
  QString Duree() const { return m_secondes ? QString::number(*m_secondes) : QString(); }

  QString Resume() const { return m_resume; }
  void DefinirResume(const QString& resume) { m_resume = resume; }

  // One second of the call. At two seconds the call's event is written for
  // the company shown (0 when none): from then on the call belongs to it.
  void Tic(const QString& societeAffichee, const QDateTime& maintenant);

  // Writes the call's final event and returns true; false with an empty
  // summary, and nothing changes. The company is the one of the first event,
  // else the one shown now.
  bool Terminer(const QString& societeAffichee, const QDateTime& maintenant);

  qint64 NumeroEvenement() const { return m_evenement; }

 private:
  QString DetailFinal() const;

  Formateur m_formater;
  QString m_contact;
  std::array<QString, 3> m_numeros;
  QString m_resume;
  std::optional<int> m_secondes;
  bool m_enCours = false;
  qint64 m_evenement = -1;
  std::optional<qint64> m_societe;
};
