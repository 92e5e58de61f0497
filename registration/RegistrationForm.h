#pragma once

// The five-question registration form before the instructions.
namespace peklar {

void RegistrationForm();

}  // namespace peklar
