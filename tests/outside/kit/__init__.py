"""The kit of the tests that drive the built program from outside."""
