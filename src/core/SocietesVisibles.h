#pragma once
// The companies a user of a service may read, on one connection.
//
// While an object lives, the companies table seen by the connection's
// queries is a temporary view, in front of the table, of the companies whose
// owner the rule of core accepts (DroitModifSociete, asked once per owner
// when the object is made). Queries run as written. Nothing changes for a
// user without service.

#include <QSet>
#include <QString>

class Base;

class SocietesVisibles {
 public:
  explicit SocietesVisibles(Base& base);
  ~SocietesVisibles();
  SocietesVisibles(const SocietesVisibles&) = delete;
  SocietesVisibles& operator=(const SocietesVisibles&) = delete;

  // True while the view stands in front of the table.
  bool Active() const { return m_active; }

 private:
  Base& m_base;
  QSet<QString> m_visibles;
  bool m_active = false;
};
