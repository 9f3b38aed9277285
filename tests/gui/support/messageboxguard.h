#pragma once
// A widget test that meets a modal message box it did not answer itself (through
// setMessagePresenter or setConfirmPresenter) fails at once: the guard records the failure with
// the box's title and text and closes the box with its escape answer, so the test runs on to its
// end instead of waiting for a click until the suite's time-out. The shared set-up of the widget
// tests (guitestenv.cpp) installs it in every widget test program.
namespace krv::test {

// Installs the guard on the application (once; the set-up does it when the application starts).
void installMessageBoxGuard();

// Message boxes the guard has closed so far.
int messageBoxesClosedByGuard();

// While one exists, modal message boxes are let through: for a test that looks at a real box.
class AllowMessageBoxes
{
public:
    AllowMessageBoxes();
    ~AllowMessageBoxes();
    AllowMessageBoxes(const AllowMessageBoxes &) = delete;
    AllowMessageBoxes &operator=(const AllowMessageBoxes &) = delete;
};

} // namespace krv::test
